import QtQuick
import EKyc

// A row of 5-wide dashes across the given width, one every 10 pixels on average, the first
// at the left edge and the last at the right edge. The item's height is the dashes' thickness.
Item {
    id: root
    property color color: Theme.separator
    readonly property int dashCount: ComponentRules.dashCount(width)

    implicitHeight: 1

    Repeater {
        model: root.dashCount
        delegate: Rectangle {
            required property int index
            width: 5
            height: root.height
            color: root.color
            x: root.dashCount > 1 ? index * (root.width - 5) / (root.dashCount - 1) : 0
        }
    }
}
