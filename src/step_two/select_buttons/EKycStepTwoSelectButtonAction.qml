import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The chosen length tab.
Button {
    id: button
    property bool flag: true
    signal tapped()

    padding: 12
    onClicked: button.tapped()

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        color: Theme.white
        font.family: Theme.fontMedium
        font.pixelSize: 12
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 8
        color: Theme.themeColor
    }
}
