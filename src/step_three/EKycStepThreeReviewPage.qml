import QtQuick
import QtQuick.Controls.Basic
import EKyc

// What the service read from one side of the card, with "Chụp lại" and "Tiếp tục".
Rectangle {
    id: page
    property var entry: null
    property var pageState: null
    property var image
    property string name: ""
    property string pid: ""
    property string dob: ""
    property string issueDate: ""
    property string doe: ""
    property string issueLoc: ""
    property string type: ""

    readonly property bool front: pageState === null || pageState.front

    color: "white"

    component InfoRow: Item {
        property alias label: labelText.text
        property alias value: valueText.text
        width: parent.width
        height: Math.max(labelText.implicitHeight, valueText.implicitHeight)
        Text {
            id: labelText
            x: 16
            font.pixelSize: 14
            color: "#6d767e"
        }
        Text {
            id: valueText
            anchors.right: parent.right
            anchors.rightMargin: 16
            width: parent.width / 2
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: "#2b343d"
        }
    }
    component Gap: Item { width: 1; height: 16 }
    component Separator: Rectangle { width: parent.width; height: 1; color: "#f3f3f3" }

    Column {
        id: column
        anchors.fill: parent
        anchors.topMargin: EKycShell.platform.topInset
        anchors.bottomMargin: EKycShell.platform.bottomInset

        Item { width: 1; height: 47 }
        Text {
            objectName: "title"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.front ? "Xác nhận thông tin mặt trước CMND/ CCCD"
                             : "Xác nhận thông tin mặt sau CMND/ CCCD"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: "#6d767e"
        }
        Gap {}
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: page.width - 116
            height: 160
            radius: 8
            clip: true
            color: "transparent"
            EKycImageView {
                objectName: "cardImage"
                anchors.fill: parent
                fit: true
                image: page.image
            }
        }
        Gap {}
        Rectangle {
            objectName: "valuesCard"
            x: 16
            width: parent.width - 32
            height: rows.height
            color: "#f6f6f6"; border.color: "#f6f6f6"; border.width: 1; radius: 14
            Column {
                id: rows
                width: parent.width
                Gap {}
                InfoRow { objectName: "row0"; label: page.front ? "Họ và tên" : "Ngày cấp"; value: page.front ? page.name : page.issueDate }
                Gap {}
                Separator {}
                Gap { visible: page.front || page.type !== "old_back" }
                InfoRow {
                    objectName: "row1"
                    visible: page.front || page.type !== "old_back"
                    label: page.front ? "Số CMND/ CCCD" : "Ngày hết hạn"
                    value: page.front ? page.pid : page.doe
                }
                Gap {}
                Separator {}
                Gap {}
                InfoRow { objectName: "row2"; label: page.front ? "Ngày sinh" : "Nơi cấp"; value: page.front ? page.dob : page.issueLoc }
                Gap {}
            }
        }
        Gap {}
        Text {
            x: 16
            width: parent.width - 32
            wrapMode: Text.Wrap
            text: "Vui lòng xác nhận để đảm bảo thông tin chính xác"
            font.pixelSize: 14
            font.italic: true
            color: "#6d767e"
        }
        Gap {}
        Item {
            width: parent.width
            height: Math.max(48, page.height - y - EKycShell.platform.bottomInset - EKycShell.platform.topInset)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                spacing: 20
                readonly property real buttonWidth: (parent.width - 32 - 20) / 2
                Rectangle {
                    objectName: "retakeButton"
                    width: parent.buttonWidth; height: 48; radius: 8
                    color: "transparent"; border.color: EKycShell.themeColor
                    Text { anchors.centerIn: parent; text: "Chụp lại"; color: EKycShell.themeColor; font.pixelSize: 16 }
                    MouseArea { anchors.fill: parent; onClicked: page.pageState.retake() }
                }
                Rectangle {
                    objectName: "continueButton"
                    width: parent.buttonWidth; height: 48; radius: 8
                    color: EKycShell.themeColor
                    Text { anchors.centerIn: parent; text: "Tiếp tục"; color: "white"; font.pixelSize: 16; font.bold: true }
                    MouseArea { anchors.fill: parent; onClicked: page.pageState.proceed() }
                }
            }
        }
    }
}
