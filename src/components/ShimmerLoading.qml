import QtQuick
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

    Rectangle {
        id: sweep
        objectName: "shimmerSweep"
        visible: root.isLoading && root.shimmer !== null && root.shimmer.isSized
        x: root.child ? root.child.x : 0
        y: root.child ? root.child.y : 0
        width: root.child ? root.child.width : 0
        height: root.child ? root.child.height : 0
        radius: root.maskRadius

        // The axis runs along the shimmer's width, slid by slideFraction of that width;
        // t0 and t1 are the axis positions of this item's left and right edges.
        readonly property real shimmerWidth: root.shimmer && root.shimmer.width > 0 ? root.shimmer.width : 1
        readonly property real originX: root.shimmer && visible ? root.mapToItem(root.shimmer, x, 0).x : 0
        readonly property real t0: originX / shimmerWidth - (root.shimmer ? root.shimmer.slideFraction : 0)
        readonly property real t1: t0 + width / shimmerWidth

        function position(t) {
            return Math.max(0, Math.min(1, (t - t0) / Math.max(t1 - t0, 1e-6)))
        }
        function colorFor(index) {
            const s = root.shimmer
            if (!s)
                return "transparent"
            const t = s.baseStops[index]
            if (t <= t0)
                return s.colorAt(t0)
            if (t >= t1)
                return s.colorAt(t1)
            return s.baseColors[index]
        }

        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.shimmer ? root.shimmer.colorAt(sweep.t0) : "transparent" }
            GradientStop { position: sweep.position(root.shimmer ? root.shimmer.baseStops[0] : 0); color: sweep.colorFor(0) }
            GradientStop { position: sweep.position(root.shimmer ? root.shimmer.baseStops[1] : 0); color: sweep.colorFor(1) }
            GradientStop { position: sweep.position(root.shimmer ? root.shimmer.baseStops[2] : 0); color: sweep.colorFor(2) }
            GradientStop { position: 1; color: root.shimmer ? root.shimmer.colorAt(sweep.t1) : "transparent" }
        }
    }
}
