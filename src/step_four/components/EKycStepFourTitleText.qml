import QtQuick
import EKyc

// A section title of the step-four pages: bold, in the theme colour, always 14 and start-aligned.
Text {
    property real fontSize: 14
    property int textAlign: Text.AlignLeft

    color: Theme.themeColor
    font.family: Theme.fontMedium
    font.pixelSize: 14
    font.weight: Font.Bold
    horizontalAlignment: Text.AlignLeft
    wrapMode: Text.Wrap
}
