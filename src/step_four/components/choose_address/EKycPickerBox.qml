import QtQuick
import EKyc

// A picker box: a grey rounded box with the choice's name and a down arrow; a tap runs tap().
// The name reads whole: it wraps to a second line inside the 48, and a longer one makes the box
// taller. Two boxes side by side take the taller one's height (`pairedHeight`), so the lines
// under them stay level.
Rectangle {
    id: root
    property string text: ""
    property real pairedHeight: 0
    readonly property real ownHeight: Theme.choiceBoxHeight(boxText)
    signal tap()

    implicitHeight: Math.max(ownHeight, pairedHeight)
    height: implicitHeight
    radius: 8
    color: Theme.fieldFill
    border.width: 0
    border.color: Theme.fieldFill

    EKycMediumText {
        id: boxText
        objectName: "boxText"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: arrow.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        wrapMode: Text.Wrap
    }
    Image {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: Theme.image("assets/images/ic_arrow_down.png")
        fillMode: Image.PreserveAspectFit
    }
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: "#1f000000"
        visible: tapArea.pressed
    }
    EKycTapArea {
        id: tapArea
        objectName: "boxTap"
        anchors.fill: parent
        onClicked: root.tap()
    }
}
