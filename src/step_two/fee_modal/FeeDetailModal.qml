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
    MouseArea {
        anchors.fill: parent
    }

    Column {
        anchors.centerIn: parent
        width: parent.width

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
                        height: 73
                        color: modelData.index % 2 === 1 ? Theme.white : "#fff5f6f7"
                        border.color: Theme.white
                        border.width: 1
                        radius: 16

                        Row {
                            anchors.fill: parent

                            Text {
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
                                    anchors.centerIn: parent
                                    width: 100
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
                                width: parent.width / 3
                                height: parent.height
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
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

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: page.boxWidth
            height: picture.height
            color: Theme.white
            radius: 16
            clip: true
            Image {
                id: picture
                anchors.horizontalCenter: parent.horizontalCenter
                source: Theme.image("./assets/images/img_bieuphi.png")
            }
        }
    }
}
