import QtQuick
import EKyc

// A label over its value; as wide as the wider of the two unless the caller sets a width.
Column {
    id: root
    property string label: ""
    property string value: ""
    property color valueColor: Theme.textDark

    spacing: 8
    width: Math.max(labelText.implicitWidth, valueText.implicitWidth)

    Text {
        id: labelText
        objectName: "labelText"
        width: root.width
        text: root.label
        color: Theme.hint
        font.family: Theme.fontMedium
        font.pixelSize: 14
        font.weight: Font.Normal
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
    Text {
        id: valueText
        objectName: "valueText"
        width: root.width
        text: root.value
        color: root.valueColor
        font.family: Theme.fontMedium
        font.pixelSize: 14
        font.weight: Font.Normal
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
}
