import QtQuick
import EKyc

EKycStepFourTitleWithIcon {
    icon: "assets/images/ic_point.png"
    iconWidth: 14
    iconHeight: 10
}
