import QtQuick
import EKyc

// The error line under a field or a choice: red, size 12, shown only while there is a text.
Text {
    visible: text.length > 0
    color: Theme.error
    font.family: Theme.fontMedium
    font.pixelSize: 12
    font.weight: Font.Normal
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
}
