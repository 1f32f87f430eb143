import QtQuick
import EKyc

// The secondary button: grey label and outline on a translucent white box; every tap runs
// onPressed.
Rectangle {
    id: button
    property string text: ""
    signal pressed()

    implicitWidth: Math.max(64, label.implicitWidth + 24)
    implicitHeight: Math.max(36, label.implicitHeight + 24)
    radius: Theme.buttonRadius
    color: Theme.secondaryButton
    border.width: 1
    border.color: Theme.outlineGrey

    Text {
        id: label
        objectName: "buttonLabel"
        anchors.fill: parent
        anchors.margins: 12
        text: button.text
        color: Theme.outlineGrey
        font.family: Theme.fontMedium
        font.pixelSize: 16
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: "#14000000"
        visible: tapArea.pressed
    }

    EKycTapArea {
        id: tapArea
        objectName: "buttonTapArea"
        anchors.fill: parent
        onClicked: button.pressed()
    }
}
