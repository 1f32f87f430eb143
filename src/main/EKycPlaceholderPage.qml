import QtQuick
import QtQuick.Controls.Basic
import EKyc

// Stands in for a step whose pages are not part of this build.
Rectangle {
    property var entry: null
    property var pageState: null
    property string title: ""

    color: "white"

    Text {
        objectName: "placeholderTitle"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: parent.title
        font.pixelSize: 18
        color: EKycShell.themeColor
    }
}
