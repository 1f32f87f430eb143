import QtQuick
import EKyc

EKycMediumText {
    fontSize: 14
    wrapMode: Text.NoWrap
}
