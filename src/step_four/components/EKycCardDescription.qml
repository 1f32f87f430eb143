import QtQuick
import QtQuick.Shapes
import EKyc

// A card product's description blocks in a grey box inside a dashed rounded border; an
// optional header (the card picture of the tiles) goes above the blocks.
Item {
    id: root
    property var blocks: []
    default property alias header: headerSlot.data

    implicitHeight: box.height + 4

    // The dashed border: 3 on, 1 off, flat ends, 2 outside the box.
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "#ffd4d4d4"
            strokeWidth: 1
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [3, 1]
            capStyle: ShapePath.FlatCap
            startX: 12; startY: 0
            PathLine { x: root.width - 12; y: 0 }
            PathArc { x: root.width; y: 12; radiusX: 12; radiusY: 12 }
            PathLine { x: root.width; y: root.height - 12 }
            PathArc { x: root.width - 12; y: root.height; radiusX: 12; radiusY: 12 }
            PathLine { x: 12; y: root.height }
            PathArc { x: 0; y: root.height - 12; radiusX: 12; radiusY: 12 }
            PathLine { x: 0; y: 12 }
            PathArc { x: 12; y: 0; radiusX: 12; radiusY: 12 }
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
