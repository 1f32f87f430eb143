import QtQuick
import EKyc

// A label over its value; as wide as the wider of the two, at most `maxWidth` (the parent's
// width unless the caller says less), wrapping beyond it, unless the caller sets a width.
Column {
    id: root
    property string label: ""
    property string value: ""
    property color valueColor: Theme.textDark
    property real maxWidth: parent ? parent.width : Number.POSITIVE_INFINITY

    spacing: 8
    width: Math.min(Math.max(widest(label), widest(value)), maxWidth)

    // A wrapping text's own width follows the width it is given, and one holding "\n" reports
    // its lines laid end to end: the lines are measured unwrapped instead, one by one.
    function widest(text) {
        let width = 0
        for (const line of text.split(/[\n\u2028]/))
            width = Math.max(width, metrics.advanceWidth(line))
        return width
    }
    FontMetrics {
        id: metrics
        font: valueText.font
    }

    Text {
        id: labelText
        objectName: "labelText"
        width: root.width
        text: root.label
        textFormat: Text.PlainText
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
        textFormat: Text.PlainText
        color: root.valueColor
        font.family: Theme.fontMedium
        font.pixelSize: 14
        font.weight: Font.Normal
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
}
