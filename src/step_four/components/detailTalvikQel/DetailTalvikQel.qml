import QtQuick
import EKyc

// What the online-banking package gives: limits and free services.
Rectangle {
    id: root
    color: "#66d4d4d4"
    radius: 16
    implicitHeight: column.height + 32

    component Line: Row {
        property string text
        property bool checked: false
        width: column.width
        spacing: 20
        Image {
            width: 16; height: 11
            source: checked ? Theme.image("assets/images/ic_checked.png") : ""
        }
        EKycMediumText {
            width: parent.width - 36
            wrapMode: Text.Wrap
            text: parent.text
            fontWeight: parent.checked ? Font.Bold : Font.Normal
        }
    }

    Column {
        id: column
        x: 19; y: 16
        width: root.width - 38
        EKycMediumText { text: "Gói dịch vụ Talvik Qel"; fontWeight: Font.Bold }
        Item { width: 1; height: 22 }
        Line { checked: true; text: "Hạn mức giao dịch" }
        Item { width: 1; height: 11 }
        Line { text: "Nhận tiền và gửi vào tài khoản và gửi tiết kiệm: Không giới hạn" }
        Item { width: 1; height: 8 }
        Line { text: "Chuyển khoản hoặc thanh toán: Tối đa 50 triệu đồng/ lần/ngày và tối đa 100 triệu đồng/ tháng" }
        Item { width: 1; height: 8 }
        Line { text: "Nếu có nhu cầu tăng hạn mức giao dịch, Quý khách vui lòng tới chi nhánh Talvik" }
        Item { width: 1; height: 16 }
        Line { checked: true; text: "Miễn phí duy trì dịch vụ" }
        Item { width: 1; height: 16 }
        Line { checked: true; text: "Miễn phí chuyển khoản và giao dịch" }
        Item { width: 1; height: 16 }
        Line { checked: true; text: "Miễn phí nhận OTP và Biến động số dư qua ứng dụng Talvik Qel" }
    }
}
