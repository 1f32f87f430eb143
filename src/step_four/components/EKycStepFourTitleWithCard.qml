import QtQuick
import EKyc

EKycStepFourTitleWithIcon {
    icon: "assets/images/ic_credit_card.png"
    title: "Thông tin kích hoạt thẻ"
}
