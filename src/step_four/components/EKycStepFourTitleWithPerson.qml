import QtQuick
import EKyc

EKycStepFourTitleWithIcon {
    icon: "assets/images/ic_person.png"
    title: "NGƯỜI GIỚI THIỆU"
}
