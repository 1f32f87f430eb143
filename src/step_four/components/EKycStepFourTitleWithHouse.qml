import QtQuick
import EKyc

EKycStepFourTitleWithIcon {
    icon: "assets/images/ic_home.png"
}
