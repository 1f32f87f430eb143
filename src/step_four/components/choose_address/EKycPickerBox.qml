import QtQuick
import EKyc

// A picker box: a grey rounded box with the choice's name and a down arrow; a tap runs tap().
Rectangle {
    id: root
    property string text: ""
    signal tap()

    implicitHeight: 48
    height: 48
    radius: 8
    color: Theme.fieldFill
    border.width: 0
    border.color: Theme.fieldFill

    EKycMediumText {
        objectName: "boxText"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: arrow.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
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
    MouseArea {
        id: tapArea
        objectName: "boxTap"
        anchors.fill: parent
        onClicked: root.tap()
    }
}
