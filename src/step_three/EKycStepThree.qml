import QtQuick
import EKyc

// Introduction of the identity capture: what the customer commits to, the terms link, "Bắt đầu".
EKycPage {
    id: page

    readonly property color bodyText: Theme.textDark
    readonly property real rowWidth: width - 32

    // One rich-text run in a given family, weight and colour.
    function run(text, family, weight, color) {
        return "<span style=\"font-family:'" + family + "'; font-weight:" + weight + "; color:"
                + color + ";\">" + text + "</span>"
    }

    Flickable {
        id: scroller
        objectName: "stepThreeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: scroller.width

            EKycBanner { anchors.horizontalCenter: parent.horizontalCenter }
            Item { width: 1; height: 9 }
            EKycStepIndicator {
                objectName: "stepIndicator"
                width: parent.width
                currentStep: 3
                onBack: EKycShell.navigator.remove(page.entry)
            }
            Item { width: 1; height: 9 }
            Image {
                objectName: "cardPicture"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 272
                height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                fillMode: Image.PreserveAspectFit
                source: Theme.image("assets/images/ic_step_three_cccd.png")
            }
            Item { width: 1; height: 10 }
            EKycMediumText {
                x: 16
                width: page.rowWidth
                text: "Để thông tin nhận diện được chính xác bạn vui lòng đảm bảo"
                fontSize: 14
                fontWeight: Font.Normal
                fontStyle: EKycMediumText.Normal
                textAlign: Text.AlignHCenter
            }
            Item { width: 1; height: 16 }
            Rectangle {
                objectName: "commitmentBox"
                x: 16
                width: page.rowWidth
                height: 248
                color: Theme.white
                border.color: Theme.outlineGrey
                border.width: 1
                radius: 16

                Flickable {
                    objectName: "commitmentScroll"
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    anchors.topMargin: 16
                    anchors.bottomMargin: 16
                    contentWidth: width
                    contentHeight: bullets.height
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Column {
                        id: bullets
                        width: parent.width
                        spacing: 10

                        component Bullet: Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            textFormat: Text.RichText
                            color: page.bodyText
                            font.family: Theme.fontMedium
                            font.pixelSize: 16
                            font.weight: Font.Normal
                        }

                        Bullet {
                            text: "• Không sử dụng CMND/CCCD giả mạo, không chính chủ. Khách hàng chịu hoàn toàn trách nhiệm trước pháp luật về hình ảnh CMND/CCCD và các thông tin đã cung cấp."
                        }
                        Bullet {
                            text: "• Không được cho thuê, cho mượn tài khoản/thẻ ghi nợ, hoặc sử dụng tài khoản/thẻ ghi nợ của mình để thực hiện các giao dịch bất hợp pháp."
                        }
                        Bullet {
                            objectName: "termsText"
                            text: "• Không được sử dụng tài khoản thanh toán/thẻ ghi nợ để thực hiện các giao dịch nhằm mục đích rửa tiền, tài trợ khủng bố, lừa đảo, gian lận hoặc các hành vi vi phạm pháp luật khác. Đồng thời, Quý khách đảm bảo tuân thủ đầy đủ các trách nhiệm, nghĩa vụ theo Hợp đồng mở và sử dụng TKTT ký kết với Talvik, bao gồm"
                                  + "<a href=\"terms\" style=\"color:" + Theme.themeColor
                                  + "; text-decoration:underline;\">"
                                  + "<span style=\"color:" + Theme.themeColor
                                  + "; text-decoration:underline; white-space:pre-wrap;\">"
                                  + " Điều kiện giao dịch chung </span></a>"
                            onLinkActivated: page.pageState.openUrl(page.pageState.termsUrl)
                            HoverHandler {
                                cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 16 }
            Text {
                objectName: "startHint"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, page.rowWidth)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.RichText
                font.pixelSize: 14
                text: page.run("Nhấn ", Theme.fontMedium, 400, page.bodyText)
                      + page.run("Bắt đầu", Theme.fontBold, 700, page.bodyText)
                      + page.run(" thực hiện việc xác thực thông tin", Theme.fontBold, 700,
                                 page.bodyText)
            }
            Item { width: 1; height: 16 }
            EKycButtonAction {
                objectName: "startButton"
                x: 16
                width: page.rowWidth
                text: "Bắt đầu"
                onPressed: page.pageState.start()
            }
        }
    }
}
