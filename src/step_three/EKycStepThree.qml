import QtQuick
import QtQuick.Controls.Basic
import EKyc

// Introduction of the identity capture: what the customer commits to, the terms link, "Bắt đầu".
Rectangle {
    id: page
    property var entry: null
    property var pageState: null

    color: "white"

    Flickable {
        anchors.fill: parent
        anchors.topMargin: EKycShell.platform.topInset
        anchors.bottomMargin: EKycShell.platform.bottomInset
        contentHeight: column.height + 16
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 0

            Item { width: 1; height: 9 }
            Item {
                width: parent.width
                height: 48
                Image {
                    objectName: "backArrow"
                    x: 16; anchors.verticalCenter: parent.verticalCenter
                    width: 24; height: 24
                    Text { anchors.centerIn: parent; text: "‹"; font.pixelSize: 28; color: "#2b343d" }
                    MouseArea { anchors.fill: parent; onClicked: EKycShell.navigator.remove(page.entry) }
                }
                Text {
                    anchors.centerIn: parent
                    text: "Bước 3: Chụp CMND/ CCCD và quay video"
                    font.pixelSize: 16
                    color: EKycShell.themeColor
                }
            }
            Item { width: 1; height: 9 }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 272; height: 160; radius: 12
                color: "#f6f6f6"
                Text { anchors.centerIn: parent; text: "CMND / CCCD"; color: "#939393"; font.pixelSize: 18 }
            }
            Item { width: 1; height: 10 }
            Text {
                x: 16; width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Để thông tin nhận diện được chính xác bạn vui lòng đảm bảo"
                font.pixelSize: 14
                color: "#6d767e"
            }
            Item { width: 1; height: 16 }
            Rectangle {
                x: 16; width: parent.width - 32; height: 248
                color: "#ffffff"; border.color: "#c4c4c4"; border.width: 1; radius: 16
                Flickable {
                    anchors.fill: parent
                    anchors.leftMargin: 10; anchors.rightMargin: 10
                    anchors.topMargin: 16; anchors.bottomMargin: 16
                    contentHeight: bullets.height
                    clip: true
                    Column {
                        id: bullets
                        width: parent.width
                        spacing: 10
                        Text {
                            width: parent.width; wrapMode: Text.Wrap; font.pixelSize: 16; color: "#2b343d"
                            text: "• Không sử dụng CMND/CCCD giả mạo, không chính chủ. Khách hàng chịu hoàn toàn trách nhiệm trước pháp luật về hình ảnh CMND/CCCD và các thông tin đã cung cấp."
                        }
                        Text {
                            width: parent.width; wrapMode: Text.Wrap; font.pixelSize: 16; color: "#2b343d"
                            text: "• Không được cho thuê, cho mượn tài khoản/thẻ ghi nợ, hoặc sử dụng tài khoản/thẻ ghi nợ của mình để thực hiện các giao dịch bất hợp pháp."
                        }
                        Text {
                            objectName: "termsText"
                            width: parent.width; wrapMode: Text.Wrap; font.pixelSize: 16; color: "#2b343d"
                            textFormat: Text.StyledText
                            linkColor: EKycShell.themeColor
                            text: "• Không được sử dụng tài khoản thanh toán/thẻ ghi nợ để thực hiện các giao dịch nhằm mục đích rửa tiền, tài trợ khủng bố, lừa đảo, gian lận hoặc các hành vi vi phạm pháp luật khác. Đồng thời, Quý khách đảm bảo tuân thủ đầy đủ các trách nhiệm, nghĩa vụ theo Hợp đồng mở và sử dụng TKTT ký kết với Talvik, bao gồm<a href=\"terms\"> Điều kiện giao dịch chung </a>"
                            onLinkActivated: page.pageState.openUrl(page.pageState.termsUrl)
                            HoverHandler { cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor }
                        }
                    }
                }
            }
            Item { width: 1; height: 16 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.StyledText
                font.pixelSize: 14
                color: "#2b343d"
                text: "Nhấn <b>Bắt đầu</b><b> thực hiện việc xác thực thông tin</b>"
            }
            Item { width: 1; height: 16 }
            Rectangle {
                objectName: "startButton"
                x: 16; width: parent.width - 32; height: 48; radius: 8
                color: EKycShell.themeColor
                Text { anchors.centerIn: parent; text: "Bắt đầu"; color: "white"; font.pixelSize: 16; font.bold: true }
                MouseArea { anchors.fill: parent; onClicked: page.pageState.start() }
            }
        }
    }
}
