import QtQuick
import EKyc

// The circular indeterminate spinner of buttons and capture controls: an arc on a track.
Item {
    id: spinner
    property color arcColor: Theme.spinnerArc
    property color trackColor: Theme.white
    property real strokeWidth: 2
    property bool running: visible

    implicitWidth: 22
    implicitHeight: 22

    Canvas {
        id: canvas
        anchors.fill: parent
        property real sweep: 0.25
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(width, height) / 2 - spinner.strokeWidth / 2
            ctx.lineWidth = spinner.strokeWidth
            ctx.strokeStyle = spinner.trackColor
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
            ctx.stroke()
            ctx.strokeStyle = spinner.arcColor
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * sweep)
            ctx.stroke()
        }
        onSweepChanged: requestPaint()
        SequentialAnimation on sweep {
            running: spinner.running
            loops: Animation.Infinite
            NumberAnimation { from: 0.05; to: 0.75; duration: 660; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 0.75; to: 0.05; duration: 660; easing.type: Easing.InOutQuad }
        }
    }

    RotationAnimator on rotation {
        running: spinner.running
        from: 0
        to: 360
        duration: 1400
        loops: Animation.Infinite
    }
}
