import QtQuick
import EKyc

// The small bordered "Chi tiết" button of the services page.
Rectangle {
    id: root
    property string text: "Chi tiết"
    signal pressed()

    implicitWidth: 63
    implicitHeight: 29
    radius: 8
    color: "#ccffffff"
    border.width: 1
    border.color: Theme.themeColor

    Text {
        anchors.centerIn: parent
        text: root.text
        color: Theme.themeColor
        font.family: Theme.fontMedium
        font.pixelSize: 14
    }
    EKycTapArea {
        anchors.fill: parent
        onClicked: root.pressed()
    }
}
