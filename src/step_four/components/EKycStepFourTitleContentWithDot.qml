import QtQuick
import EKyc

// A label-and-value row: a bold dot, the label, " (*)" when required, a gap of 4, then the value
// in bold. The row is as wide as its parent; the label and the value wrap inside it.
Item {
    id: root
    property string title: ""
    property string content: ""
    property bool isRequired: false
    property bool hideDot: false

    width: parent ? parent.width : implicitWidth
    implicitWidth: requiredMark.x + requiredMark.width + 4 + contentProbe.implicitWidth
    implicitHeight: Math.max(dot.visible ? dot.height : 0, titleText.height,
                             requiredMark.visible ? requiredMark.height : 0, contentText.height)
    height: implicitHeight

    // A wrapping text holding "\n" reports the width of all its lines laid end to end, so the
    // lines are measured without wrapping.
    component Probe: EKycMediumText {
        visible: false
        wrapMode: Text.NoWrap
    }
    Probe { id: titleProbe; text: root.title }
    Probe { id: contentProbe; text: root.content; fontWeight: Font.Bold }

    // The width left for the label and the value; the label gets at least half of it.
    readonly property real free: Math.max(0, root.width - titleText.x - (requiredMark.visible ? requiredMark.width : 0) - 4)
    readonly property real titleWidth: Math.min(titleProbe.implicitWidth,
                                                Math.max(free / 2, free - contentProbe.implicitWidth))

    EKycMediumText {
        id: dot
        visible: !root.hideDot
        text: "•"
        fontWeight: Font.Bold
        wrapMode: Text.NoWrap
    }
    EKycMediumText {
        id: titleText
        objectName: "rowTitle"
        x: root.hideDot ? 0 : dot.width + 8
        width: Math.ceil(root.titleWidth)
        text: root.title
    }
    Text {
        id: requiredMark
        x: titleText.x + titleText.width
        visible: root.isRequired
        width: visible ? implicitWidth : 0
        text: " (*)"
        color: "#fff44336"
        font.family: Theme.fontMedium
        font.pixelSize: 12
    }
    EKycMediumText {
        id: contentText
        objectName: "rowContent"
        x: requiredMark.x + requiredMark.width + 4
        width: Math.max(0, Math.min(contentProbe.implicitWidth + 1, root.width - x))
        text: root.content
        fontWeight: Font.Bold
    }
}
