import QtQuick
import EKyc

// Owns the sweep of a loading placeholder: a gradient that slides from -0.5 to 1.5 of the
// shimmer's width once a second. ShimmerLoading items inside it paint with its gradient.
Item {
    id: shimmer
    // The gradient before it slides: colours at stops along its axis, clamped at the ends.
    property var baseColors: Theme.shimmerColors
    property var baseStops: Theme.shimmerStops
    property real slideFraction: -0.5
    readonly property bool isShimmer: true
    readonly property bool isSized: width > 0 && height > 0
    default property alias child: content.data

    implicitWidth: content.childrenRect.width
    implicitHeight: content.childrenRect.height

    // The gradient's colour at position t of its axis.
    function colorAt(t) {
        const stops = baseStops
        const colors = baseColors
        if (t <= stops[0])
            return colors[0]
        for (let i = 1; i < stops.length; ++i) {
            if (t <= stops[i]) {
                const f = (t - stops[i - 1]) / (stops[i] - stops[i - 1])
                const a = Qt.color(colors[i - 1])
                const b = Qt.color(colors[i])
                return Qt.rgba(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f,
                               a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f)
            }
        }
        return colors[colors.length - 1]
    }

    NumberAnimation on slideFraction {
        from: -0.5
        to: 1.5
        duration: 1000
        loops: Animation.Infinite
        running: shimmer.visible
    }

    Item {
        id: content
        anchors.fill: parent
    }
}
