import QtQuick
import EKyc

// A card product's description blocks in a grey box inside a dashed rounded border; an
// optional header (the card picture of the tiles) goes above the blocks.
Item {
    id: root
    property var blocks: []
    default property alias header: headerSlot.data

    implicitHeight: box.height + 4

    // The dashed border: 3 on, 1 off, flat ends, 2 outside the box. Painted into a picture, so
    // that it is clipped with the scrolling page like any other item.
    Canvas {
        objectName: "dashedBorder"
        anchors.fill: parent
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = "#ffd4d4d4"
            ctx.lineWidth = 1
            ctx.lineCap = "butt"
            ctx.setLineDash([3, 1])
            ctx.beginPath()
            ctx.roundedRect(0.5, 0.5, width - 1, height - 1, 12, 12)
            ctx.stroke()
        }
    }
    Rectangle {
        id: box
        x: 2; y: 2
        width: root.width - 4
        height: content.height + 32
        radius: 12
        color: "#66d4d4d4"
        clip: true
        Column {
            id: content
            x: 16; y: 16
            width: box.width - 32
            Column { id: headerSlot; width: parent.width }
            Repeater {
                model: root.blocks
                delegate: Column {
                    required property var modelData
                    width: content.width
                    Row {
                        spacing: 8
                        width: parent.width
                        Image { width: 16; height: 16; source: Theme.image("assets/images/zud_icon.png") }
                        EKycMediumText { width: parent.width - 24; wrapMode: Text.Wrap; text: modelData.title || "" }
                    }
                    Item { width: 1; height: 8 }
                    Repeater {
                        model: modelData.content || []
                        delegate: Row {
                            required property string modelData
                            width: content.width
                            Item { width: 16; height: 1 }
                            EKycMediumText { text: "•"; fontWeight: Font.Bold }
                            Item { width: 16; height: 1 }
                            EKycMediumText { width: content.width - 48; wrapMode: Text.Wrap; text: modelData }
                        }
                    }
                    Item { width: 1; height: 16 }
                }
            }
        }
    }
}
