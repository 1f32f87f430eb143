import QtQuick
import EKyc

// Owns the sweep of a loading placeholder: a gradient that slides from -0.5 to 1.5 of the
// shimmer's width once a second. ShimmerLoading items inside it paint with its gradient.
// Its axis runs between two alignments of the shimmer's box ((-1, -1) the top-left corner,
// (1, 1) the bottom-right), slightly downhill, so the light band sweeps at a slant.
Item {
    id: shimmer
    // The gradient before it slides: colours at stops along its axis, clamped at the ends.
    property var baseColors: Theme.shimmerColors
    property var baseStops: Theme.shimmerStops
    property point beginAlignment: Qt.point(-1.0, -0.3)
    property point endAlignment: Qt.point(1.0, 0.3)
    property real slideFraction: -0.5
    readonly property bool isShimmer: true
    readonly property bool isSized: width > 0 && height > 0
    default property alias child: content.data

    implicitWidth: content.childrenRect.width
    implicitHeight: content.childrenRect.height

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
