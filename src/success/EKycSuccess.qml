import QtQuick
import EKyc

// The last page: the new account and services, the help link and the hand-over to the host.
EKycPage {
    id: page

    Flickable {
        anchors.fill: parent
        contentHeight: column.height
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 0

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 160; height: 160
                fillMode: Image.PreserveAspectFit
                source: Theme.image("assets/images/ic_success.png")
            }
            Item { width: 1; height: 8 }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Image {
                    width: 26; height: 26
                    anchors.verticalCenter: parent.verticalCenter
                    source: Theme.image("assets/images/ic_check_success.png")
                }
                Text {
                    objectName: "successTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Đăng ký thành công"
                    color: Theme.themeColor
                    font.family: Theme.fontMedium
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
            }
            Item { width: 1; height: 16 }
            EKycMediumText {
                anchors.horizontalCenter: parent.horizontalCenter
                // On a narrow phone the line wraps between the page's margins, centred.
                width: Math.min(implicitWidth, parent.width - 32)
                textAlign: Text.AlignHCenter
                text: "Thông tin về hợp đồng đã được gửi tới email của bạn"
            }
            Item { width: 1; height: 16 }
            Rectangle {
                objectName: "resultCard"
                x: 16
                width: page.width - 32
                height: rows.height + 32
                radius: 8
                color: "#fffafafa"
                border.color: "#fffafafa"
                border.width: 1

                Column {
                    id: rows
                    x: 16; y: 16
                    width: parent.width - 32
                    Repeater {
                        model: page.pageState ? page.pageState.rows : []
                        delegate: Column {
                            required property var modelData
                            width: rows.width
                            EKycLabelInfo {
                                visible: !modelData.separator && !modelData.gapOnly
                                width: parent.width
                                label: modelData.label || ""
                                value: modelData.value || ""
                                valueColor: modelData.color === "theme" ? Theme.themeColor
                                          : modelData.color === "error" ? Theme.error : Theme.textDark
                            }
                            EKycDashedSeperator {
                                visible: !!modelData.separator
                                width: parent.width
                                height: 1
                                color: "#ffdfe2e3"
                            }
                            Item { width: 1; height: 16 }
                        }
                    }
                }
            }
            Item { width: 1; height: 16 }
            Text {
                objectName: "note"
                x: 16
                width: page.width - 32
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                font.family: Theme.fontMedium
                font.pixelSize: 14
                color: "#ff000000"
                linkColor: Theme.themeColor
                text: "<font color=\"#2b343d\">Lưu ý: Tài khoản số đẹp, dịch vụ ngân hàng điện tử chỉ được mở và kích hoạt sau khi quý khách đăng ký và thanh toán đầy đủ phí mở tài khoản số đẹp.</font><a href=\"tutorial\"> Xem hướng dẫn</a>"
                onLinkActivated: page.pageState.openSupportLink()
                HoverHandler { cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor }
            }
            Item { width: 1; height: 24 }
            EKycButtonAction {
                objectName: "loginButton"
                x: 16
                width: page.width - 32
                text: "Đăng nhập Talvik Qel"
                onPressed: page.pageState.successReturn()
            }
            Item { width: 1; height: 24 }
        }
    }
}
