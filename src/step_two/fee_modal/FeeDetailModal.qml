import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The fee table of special account numbers, drawn over the step-two page, which stays visible
// through the dark background.
Rectangle {
    id: page
    property var entry: null
    property var pageState: null

    readonly property var rows: FeeDetailModalNotifier.lstFeeDetailModel
    readonly property int boxWidth: width - 36

    color: Qt.rgba(0, 0, 0, 0.85)

    Component.onCompleted: FeeDetailModalNotifier.initLstFeeDetailModel()

    // A tap outside the content leaves the table open and reaches nothing below.
    EKycTapArea {
        anchors.fill: parent
    }

    // Centred in the safe area; on a phone too short for it the table scrolls.
    Flickable {
        id: scroller
        objectName: "feeScroll"
        anchors.fill: parent
        anchors.topMargin: EKycShell.platform.topInset
        anchors.bottomMargin: EKycShell.platform.bottomInset
        contentWidth: width
        contentHeight: Math.max(height, content.height)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            y: Math.max(0, (scroller.height - height) / 2)
            width: scroller.width

            Item {
                width: parent.width
                height: 50

                AbstractButton {
                    objectName: "feeModalClose"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    height: 50
                    width: closeRow.implicitWidth
                    onClicked: EKycShell.navigator.remove(page.entry)

                    contentItem: Row {
                        id: closeRow
                        spacing: 8
                        EKycMediumText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Đóng"
                            fontSize: 14
                        }
                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16
                            height: 16
                            source: Theme.image("./assets/images/ic_close.png")
                        }
                    }
                    background: null
                }
            }

            Item { width: 1; height: 10 }

            Rectangle {
                objectName: "feeTable"
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.boxWidth
                height: tableColumn.height
                color: Theme.white
                border.color: Theme.white
                border.width: 1
                radius: 16

                Column {
                    id: tableColumn
                    width: parent.width

                    Rectangle {
                        width: parent.width
                        height: 46
                        color: "#fff5f6f7"
                        border.color: Theme.white
                        border.width: 1
                        radius: 16

                        Row {
                            anchors.fill: parent
                            Repeater {
                                model: ["Gói", "Phí đăng ký", "Ví dụ"]
                                delegate: Text {
                                    required property string modelData
                                    width: parent.width / 3
                                    height: parent.height
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    text: modelData
                                    color: Theme.themeColor
                                    font.family: Theme.fontMedium
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }

                    Repeater {
                        model: page.rows
                        delegate: Rectangle {
                            required property var modelData
                            objectName: "feeRow" + modelData.index
                            width: tableColumn.width
                            // A row grows when a narrow phone wraps its texts.
                            height: Math.max(73, packageText.implicitHeight + 16,
                                             exampleText.implicitHeight + 16)
                            color: modelData.index % 2 === 1 ? Theme.white : "#fff5f6f7"
                            border.color: Theme.white
                            border.width: 1
                            radius: 16

                            Row {
                                anchors.fill: parent

                                Text {
                                    id: packageText
                                    objectName: "packageCell"
                                    width: parent.width / 3
                                    height: parent.height
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    wrapMode: Text.Wrap
                                    text: modelData.packageNameDescription
                                    color: "#ff666667"
                                    font.family: Theme.fontMedium
                                    font.pixelSize: 10
                                    font.weight: Font.DemiBold
                                }
                                Item {
                                    width: parent.width / 3
                                    height: parent.height
                                    Rectangle {
                                        objectName: "feeCell"
                                        anchors.centerIn: parent
                                        // Narrower than 100 only where its column is.
                                        width: Math.min(100, parent.width - 8)
                                        height: 30
                                        color: Theme.themeColor
                                        border.color: Theme.white
                                        border.width: 1
                                        radius: 16
                                        Text {
                                            anchors.centerIn: parent
                                            text: modelData.fee
                                            color: Theme.white
                                            font.family: Theme.fontMedium
                                            font.pixelSize: 12
                                            font.weight: Font.DemiBold
                                        }
                                    }
                                }
                                Text {
                                    id: exampleText
                                    objectName: "exampleCell"
                                    width: parent.width / 3
                                    height: parent.height
                                    leftPadding: 4
                                    rightPadding: 4
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    wrapMode: Text.Wrap
                                    text: modelData.example
                                    color: "#ff666667"
                                    font.family: Theme.fontMedium
                                    font.pixelSize: 10
                                    font.weight: Font.Normal
                                }
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 10 }

            // The picture at its natural size fits only a 390-wide phone: it is scaled to its box,
            // keeping its proportions, and its own rounded corners are the box's.
            Rectangle {
                objectName: "feePictureBox"
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.boxWidth
                height: picture.height
                color: Theme.white
                radius: picture.implicitWidth > 0 ? 16 * width / picture.implicitWidth : 16
                Image {
                    id: picture
                    objectName: "feePicture"
                    width: parent.width
                    height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                    source: Theme.image("./assets/images/img_bieuphi.png")
                }
            }
        }
    }
}
