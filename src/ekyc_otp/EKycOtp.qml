import QtQuick
import EKyc

// The OTP page of both modes: where the code went, six boxes, the countdown, the resend link,
// "Quay lại" and "Tiếp tục". Its logic is its page state (EKycOtpPageState) and EKycOTPNotifier.
EKycPage {
    id: page
    objectName: "otpPage"
    property string otpType: ""
    property string leadCode: ""
    backControl: backButton
    sending: EKycOTPNotifier.isLoading

    readonly property string phone: escaped(EKycStepOneNotifier.phoneT24)
    readonly property bool shortIntroduction: pageState ? pageState.shortIntroduction : true

    // The phone number comes from the service: it is text, never markup.
    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }
    function run(text, family, color) {
        return "<span style=\"font-family:'" + family + "'; color:" + color + "\">" + text + "</span>"
    }

    Column {
        id: column
        width: parent.width

        Item { width: 1; height: 100 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Vui lòng xác nhận mã OTP"
            font.family: Theme.fontBold
            font.pixelSize: 14
            font.bold: true
            color: Theme.textDark
        }
        Item { width: 1; height: 4 }
        Text {
            objectName: "otpIntroduction"
            x: 12
            width: parent.width - 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            font.family: Theme.fontMedium
            font.pixelSize: 14
            text: page.shortIntroduction
                  ? page.run("Mã OTP đã được gửi về số điện thoại " + page.phone
                             + " Vui lòng nhập để tiếp tục", Theme.fontMedium, Theme.textDark)
                  : page.run("Quý khách đã có thông tin đăng ký ở Talvik với số điện thoại &nbsp;",
                             Theme.fontMedium, Theme.textDark)
                    + page.run(page.phone, Theme.fontBold, Theme.textDark)
                    + page.run(" vui lòng nhập mã xác thực OTP được gửi về số điện thoại này. Số điện thoại ",
                               Theme.fontMedium, Theme.textDark)
                    + page.run(page.phone, Theme.fontBold, Theme.textDark)
                    + page.run(" sẽ được sử dụng để đăng ký các dịch vụ mà quý khách thực hiện trong giao dịch này. Nếu quý khách muốn sử dụng số điện thoại mới, vui lòng tới chi nhánh gần nhất để được hỗ trợ",
                               Theme.fontMedium, Theme.textDark)
        }
        Item { width: 1; height: 16 }
        EKycOTPEditTexts {
            anchors.horizontalCenter: parent.horizontalCenter
            pageState: page.pageState
        }
        Item { width: 1; height: 16 }
        Text {
            objectName: "otpCountdown"
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.RichText
            font.family: Theme.fontMedium
            font.pixelSize: 14
            text: page.run("Mã OTP sẽ hết hạn sau", Theme.fontMedium, Theme.textDark)
                  + page.run(" " + (page.pageState ? page.pageState.secondsLeft : 0) + " ",
                             Theme.fontMedium, Theme.error)
                  + page.run("giây", Theme.fontMedium, Theme.textDark)
        }
        Item { width: 1; height: 8 }
        Item {
            width: parent.width
            height: 36
            Text {
                objectName: "resendLink"
                anchors.centerIn: parent
                text: "Gửi lại mã OTP"
                font.family: Theme.fontMedium
                font.pixelSize: 14
                font.weight: Font.Normal
                color: page.pageState && page.pageState.isExpired ? Theme.themeColor : Theme.textMedium
            }
            EKycTapArea {
                anchors.fill: parent
                onClicked: page.pageState.onResend()
            }
        }
        Item { width: 1; height: 8 }
        Row {
            x: Theme.pagePadding
            spacing: Theme.pagePadding
            readonly property real buttonWidth: (column.width - 3 * Theme.pagePadding) / 2

            EKycButtonActionNoBg {
                id: backButton
                objectName: "backButton"
                width: parent.buttonWidth
                text: "Quay lại"
                onPressed: page.pageState.onBack()
            }
            EKycButtonAction {
                objectName: "confirmButton"
                width: parent.buttonWidth
                text: "Tiếp tục"
                enabled: EKycOTPNotifier.isOtpComplete
                isLoading: EKycOTPNotifier.isLoading
                onPressed: page.pageState.onConfirm()
            }
        }
    }
}
