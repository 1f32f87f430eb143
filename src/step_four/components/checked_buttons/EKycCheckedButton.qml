import QtQuick
import EKyc

// One bordered choice: a white box with a theme-coloured border and a tick while checked, a
// clear box with a grey border otherwise. The box and the gap after it are one tap area.
Item {
    id: root
    property bool isLast: false
    property bool isChecked: false
    property var model: null
    // Room above the box when the choices wrap onto a second line on a narrow phone, so that
    // the boxes of two lines do not touch.
    property real topGap: 0
    signal tap(var model)

    implicitWidth: box.width + (isLast ? 0 : 20)
    implicitHeight: topGap + 48

    Rectangle {
        id: box
        objectName: "checkedBox"
        y: root.topGap
        height: 48
        width: content.implicitWidth + 12 + 14
        radius: 4
        border.width: 1
        border.color: root.isChecked ? Theme.themeColor : "#ffdfe6e8"
        color: root.isChecked ? Theme.white : Theme.transparent

        Row {
            id: content
            x: 12
            y: 14
            spacing: 8
            Item {
                width: 18
                height: 18
                Image {
                    anchors.fill: parent
                    visible: root.isChecked
                    source: Theme.image("assets/images/ic_checked.png")
                    fillMode: Image.PreserveAspectFit
                }
            }
            Text {
                objectName: "checkedLabel"
                text: root.model ? root.model.name : ""
                textFormat: Text.PlainText
                color: root.isChecked ? Theme.themeColor : Theme.textDark
                font.family: Theme.fontMedium
                font.pixelSize: 14
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: root.topGap
        color: "#1f000000"
        visible: tapArea.pressed
        radius: 4
    }

    EKycTapArea {
        id: tapArea
        objectName: "checkedTap"
        anchors.fill: parent
        anchors.topMargin: root.topGap
        onClicked: root.tap(root.model)
    }
}
