import QtQuick
import QtQuick.Window
import EKyc

// The primary button: white label on the theme colour, or a spinner while loading. It takes
// every touch and shows the press effect, so a tap on a greyed-out button never reaches what
// lies beneath; the tap runs onPressed only while enabled and not loading.
Rectangle {
    id: button
    property string text: ""
    // Shadows the item's own flag on purpose: a disabled item would let touches through.
    property bool enabled: true
    property bool isLoading: false
    signal pressed()

    implicitWidth: Math.max(64, label.implicitWidth + 24)
    implicitHeight: Math.max(36, label.implicitHeight + 24)
    radius: Theme.buttonRadius
    color: enabled ? Theme.themeColor : Theme.disabledButton
    // A hairline outline: one device pixel.
    border.width: 1 / Math.max(1, Screen.devicePixelRatio)
    border.color: Theme.outlineGrey

    Text {
        id: label
        objectName: "buttonLabel"
        anchors.fill: parent
        anchors.margins: 12
        visible: !button.isLoading
        text: button.text
        color: Theme.white
        font.family: Theme.fontMedium
        font.pixelSize: 16
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    EKycSpinner {
        objectName: "buttonSpinner"
        anchors.centerIn: parent
        width: 22
        height: 22
        visible: button.isLoading
    }

    Rectangle {
        objectName: "buttonPressEffect"
        anchors.fill: parent
        radius: parent.radius
        color: "#1f000000"
        visible: tapArea.pressed
    }

    EKycTapArea {
        id: tapArea
        objectName: "buttonTapArea"
        anchors.fill: parent
        onClicked: if (button.enabled && !button.isLoading) button.pressed()
    }
}
