import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The OTP page of both modes: six boxes, the countdown, the resend link, "Quay lại" and
// "Tiếp tục". Its logic is the page state (EKycOtpPageState) and EKycOTPNotifier.
Rectangle {
    id: page
    objectName: "otpPage"
    property var entry: null
    property var pageState: null
    property string otpType: ""
    property string leadCode: ""

    readonly property string phone: EKycStepOneNotifier.phoneT24

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    color: "#FFFFFFFF"

    // A tap that no box or button takes closes the keyboard.
    MouseArea {
        anchors.fill: parent
        onClicked: page.forceActiveFocus()
    }

    Column {
        id: column
        width: parent.width
        y: EKycShell.platform.topInset

        Item { width: 1; height: 100 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Vui lòng xác nhận mã OTP"
            font.pixelSize: 14
            font.bold: true
            color: "#FF2B343D"
        }
        Item { width: 1; height: 4 }
        Text {
            objectName: "otpIntroduction"
            x: 12
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            font.pixelSize: 14
            color: page.pageState && page.pageState.shortIntroduction ? "#FF2B343D" : "#FF000000"
            text: !page.pageState ? ""
                : page.pageState.shortIntroduction
                  ? "Mã OTP đã được gửi về số điện thoại " + page.escaped(page.phone)
                    + " Vui lòng nhập để tiếp tục"
                  : "<font color=\"#2B343D\">Quý khách đã có thông tin đăng ký ở Talvik với số điện thoại  </font>"
                    + "<b><font color=\"#2B343D\">" + page.escaped(page.phone) + "</font></b>"
                    + "<font color=\"#2B343D\"> vui lòng nhập mã xác thực OTP được gửi về số điện thoại này. Số điện thoại </font>"
                    + "<b><font color=\"#2B343D\">" + page.escaped(page.phone) + "</font></b>"
                    + "<font color=\"#2B343D\"> sẽ được sử dụng để đăng ký các dịch vụ mà quý khách thực hiện trong giao dịch này. Nếu quý khách muốn sử dụng số điện thoại mới, vui lòng tới chi nhánh gần nhất để được hỗ trợ</font>"
        }
        Item { width: 1; height: 16 }
        EKycOTPEditTexts {
            id: boxes
            anchors.horizontalCenter: parent.horizontalCenter
            pageState: page.pageState
        }
        Item { width: 1; height: 16 }
        Text {
            objectName: "otpCountdown"
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.StyledText
            font.pixelSize: 14
            color: "#FF000000"
            text: "<font color=\"#2B343D\">Mã OTP sẽ hết hạn sau</font><font color=\"#E10700\"> "
                  + (page.pageState ? page.pageState.secondsLeft : 0)
                  + " </font><font color=\"#2B343D\">giây</font>"
        }
        Item { width: 1; height: 8 }
        Item {
            width: parent.width
            height: 40
            Text {
                objectName: "resendLink"
                anchors.centerIn: parent
                text: "Gửi lại mã OTP"
                font.pixelSize: 14
                color: page.pageState && page.pageState.isExpired ? EKycShell.themeColor : "#FF6D767E"
            }
            MouseArea {
                anchors.fill: parent
                onClicked: page.pageState.onResend()
            }
        }
        Item { width: 1; height: 8 }
        Row {
            x: 16
            spacing: 16
            readonly property real buttonWidth: (column.width - 48) / 2

            Rectangle {
                objectName: "backButton"
                width: parent.buttonWidth
                height: 48
                radius: 8
                color: "#CCFFFFFF"
                border.color: "#FFC4C4C4"
                border.width: 1
                Text {
                    anchors.centerIn: parent
                    text: "Quay lại"
                    font.pixelSize: 16
                    font.bold: true
                    color: "#FFC4C4C4"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: page.pageState.onBack()
                }
            }
            Rectangle {
                id: confirmButton
                objectName: "confirmButton"
                readonly property bool isLoading: EKycOTPNotifier.isLoading
                readonly property bool active: EKycOTPNotifier.isOtpComplete
                width: parent.buttonWidth
                height: 48
                radius: 8
                color: active ? EKycShell.themeColor : "#4CC4C4C4"
                Text {
                    anchors.centerIn: parent
                    visible: !confirmButton.isLoading
                    text: "Tiếp tục"
                    font.pixelSize: 16
                    font.bold: true
                    color: "#FFFFFFFF"
                }
                BusyIndicator {
                    objectName: "confirmSpinner"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: confirmButton.isLoading
                    running: visible
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (confirmButton.active && !confirmButton.isLoading)
                            page.pageState.onConfirm()
                    }
                }
            }
        }
    }
}
