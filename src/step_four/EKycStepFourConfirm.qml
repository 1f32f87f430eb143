import QtQuick
import EKyc

// The terms to confirm before the final OTP is asked for.
Rectangle {
    id: page
    objectName: "stepFourConfirm"
    property var entry: null
    property var pageState: null
    readonly property var notifier: EKycStepFourNotifier

    color: "#ff2b343d"

    component Statement: Text {
        x: 16
        width: card.width - 32
        wrapMode: Text.Wrap
        textFormat: Text.StyledText
        font.family: Theme.fontMedium
        font.pixelSize: 14
        color: "#ff2b343d"
        linkColor: Theme.themeColor
        HoverHandler { cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: page.width * 0.9
        height: column.height
        radius: 20
        color: Theme.white

        Column {
            id: column
            width: parent.width
            Item { width: 1; height: 20 }
            EKycMediumText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Xác nhận thông tin"; fontSize: 18; fontWeight: Font.Bold
            }
            Item { width: 1; height: 8 }
            Rectangle { width: parent.width; height: 1; color: "#ffa7adb2" }
            Item { width: 1; height: 16 }
            Statement { text: "Tôi xác nhận" }
            Item { width: 1; height: 4 }
            Statement { text: "• Tôi là người duy nhất kiểm soát các hoạt động và hưởng lợi từ tài khoản" }
            Item { width: 1; height: 4 }
            Statement {
                objectName: "termsStatement"
                text: "• Đã đọc và đồng ý với các<a href=\"terms\"> Điều kiện giao dịch chung về cung cấp và sử dụng dịch vụ phi tín dụng</a>"
                onLinkActivated: page.pageState.onTermsTapped()
            }
            Item { width: 1; height: 4 }
            Statement {
                objectName: "contractStatement"
                text: "• Đã đọc và đồng ý với các nội dung<a href=\"contract\"> Giấy đăng ký kiêm hợp đồng</a>. Bằng việc bấm Xác nhận Tôi đồng ý với các nội dung nêu trên"
                onLinkActivated: page.pageState.onContractTapped()
            }
            Item { width: 1; height: 24 }
            EKycButtonAction {
                objectName: "confirmButton"
                x: 16; width: parent.width - 32
                text: "Xác nhận"
                isLoading: page.notifier.isRegisteringOtp
                onPressed: page.pageState.onConfirm()
            }
            Item { width: 1; height: 8 }
            EKycButtonActionNoBg {
                objectName: "cancelButton"
                x: 16; width: parent.width - 32
                text: "Hủy"
                onPressed: page.pageState.onCancel(page.entry)
            }
            Item { width: 1; height: 24 }
        }
    }
}
