import QtQuick
import QtQuick.Shapes
import EKyc

// Draws its child and, while isLoading, the enclosing Shimmer's sliding gradient over it,
// laid out in the shimmer's coordinates so that neighbouring placeholders sweep as one.
Item {
    id: root
    property bool isLoading: true
    // The corner radius of the child's shape, which the gradient keeps to.
    property real maskRadius: child && child.radius !== undefined ? child.radius : 0
    readonly property Item child: content.children.length > 0 ? content.children[0] : null
    default property alias childData: content.data

    readonly property Item shimmer: {
        for (let p = parent; p; p = p.parent) {
            if (p.isShimmer === true)
                return p
        }
        return null
    }

    implicitWidth: content.childrenRect.width
    implicitHeight: content.childrenRect.height

    Item {
        id: content
        anchors.fill: parent
        visible: !root.isLoading || (root.shimmer !== null && root.shimmer.isSized)
    }

    Shape {
        id: sweep
        objectName: "shimmerSweep"
        visible: root.isLoading && root.shimmer !== null && root.shimmer.isSized
        x: root.child ? root.child.x : 0
        y: root.child ? root.child.y : 0
        width: root.child ? root.child.width : 0
        height: root.child ? root.child.height : 0

        // This item's top-left corner in the shimmer's coordinates: the gradient is laid over
        // the whole shimmer, so neighbouring placeholders show one continuous sweep.
        readonly property point origin: root.shimmer && visible
                                        ? root.mapToItem(root.shimmer, x, y) : Qt.point(0, 0)
        readonly property real shimmerWidth: root.shimmer ? root.shimmer.width : 0
        readonly property real shimmerHeight: root.shimmer ? root.shimmer.height : 0
        readonly property real slide: root.shimmer ? root.shimmer.slideFraction * shimmerWidth : 0
        readonly property real r: Math.min(root.maskRadius, width / 2, height / 2)

        // A point of the shimmer's box given as an alignment, in this item's coordinates.
        function alignedX(alignment) {
            return (alignment.x + 1) / 2 * shimmerWidth + slide - origin.x
        }
        function alignedY(alignment) {
            return (alignment.y + 1) / 2 * shimmerHeight - origin.y
        }

        ShapePath {
            strokeColor: "transparent"
            strokeWidth: 0
            fillGradient: LinearGradient {
                spread: ShapeGradient.PadSpread
                x1: root.shimmer ? sweep.alignedX(root.shimmer.beginAlignment) : 0
                y1: root.shimmer ? sweep.alignedY(root.shimmer.beginAlignment) : 0
                x2: root.shimmer ? sweep.alignedX(root.shimmer.endAlignment) : 0
                y2: root.shimmer ? sweep.alignedY(root.shimmer.endAlignment) : 0
                GradientStop {
                    position: root.shimmer ? root.shimmer.baseStops[0] : 0
                    color: root.shimmer ? root.shimmer.baseColors[0] : "transparent"
                }
                GradientStop {
                    position: root.shimmer ? root.shimmer.baseStops[1] : 0
                    color: root.shimmer ? root.shimmer.baseColors[1] : "transparent"
                }
                GradientStop {
                    position: root.shimmer ? root.shimmer.baseStops[2] : 0
                    color: root.shimmer ? root.shimmer.baseColors[2] : "transparent"
                }
            }
            // The child's rounded rectangle.
            startX: sweep.r
            startY: 0
            PathLine { x: sweep.width - sweep.r; y: 0 }
            PathArc { x: sweep.width; y: sweep.r; radiusX: sweep.r; radiusY: sweep.r }
            PathLine { x: sweep.width; y: sweep.height - sweep.r }
            PathArc { x: sweep.width - sweep.r; y: sweep.height; radiusX: sweep.r; radiusY: sweep.r }
            PathLine { x: sweep.r; y: sweep.height }
            PathArc { x: 0; y: sweep.height - sweep.r; radiusX: sweep.r; radiusY: sweep.r }
            PathLine { x: 0; y: sweep.r }
            PathArc { x: sweep.r; y: 0; radiusX: sweep.r; radiusY: sweep.r }
        }
    }
}
