import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The face-liveness page: the preview under the face frame, the prompt bubble with the close
// icon, and the countdown above the record button and the camera switch.
Item {
    id: page
    property var entry: null
    property var pageState: null
    readonly property var notifier: EKycStepThreeLivenessNotifier
    // The shade of the face frame's veil.
    readonly property color veilShade: "#96000000"

    Rectangle {
        anchors.fill: parent
        color: "transparent"
    }

    // The preview keeps its picture's proportions: a box of the page's width and the frame's
    // proportions, centred and scaled by k until it covers the page. Where k makes it exactly
    // as high (or wide) as the page, the renderer's rounding could leave the page's edge row
    // bare, lighter under the veil: it reaches a point past each edge instead.
    Item {
        id: previewBox
        anchors.fill: parent
        clip: true
        EKycCameraPreview {
            objectName: "preview"
            visible: page.pageState && page.pageState.isCameraReady
            controller: page.pageState ? page.pageState.controller : null
            readonly property real ratio: page.pageState ? page.pageState.previewAspectRatio : 1
            readonly property real k: {
                const value = page.width / Math.max(1, page.height) * ratio
                return value < 1 ? 1 / value : value
            }
            anchors.centerIn: parent
            width: parent.width
            height: parent.width * ratio
            scale: Math.max(k, (width + 2) / Math.max(1, width),
                            (page.height + 2) / Math.max(1, height))
        }
    }

    // The veil around the face oval: the picture at the top, its shade carried on to the
    // bottom of the page whatever its height. The two meet on an edge that is a whole pixel
    // both on the page and on the screen (the picture stretched by a few pixels at most), as
    // a renderer may round a picture's edge to the page's pixels: on an edge that cuts a
    // screen pixel the picture and the shade would each leave part of that row bare.
    Image {
        id: faceFrame
        objectName: "faceFrame"
        readonly property bool previewVeil: true
        readonly property real pixelRatio: Math.max(1, Screen.devicePixelRatio)
        // The fewest page pixels that make whole screen pixels (8 at a ratio of 2.625).
        readonly property int wholeStep: {
            for (let n = 1; n <= 16; ++n) {
                if (Math.abs(n * pixelRatio - Math.round(n * pixelRatio)) < 0.001)
                    return n
            }
            return 1
        }
        x: 0
        y: 0
        width: page.width
        // The picture is 390 x 600.
        height: Math.max(wholeStep, Math.round(width * 600 / 390 / wholeStep) * wholeStep)
        fillMode: Image.Stretch
        source: Theme.image("./assets/images/liveness_face_bg.png")
        // The picture's oval opening with its outline (drawn on a 390 x 600 picture at
        // 75, 200, 240 x 300 with a 3 wide line): the face goes there, nothing covers it.
        readonly property rect clearOval: Qt.rect(73.5 * width / 390, 198.5 * height / 600,
                                                  243 * width / 390, 303 * height / 600)
    }
    Rectangle {
        readonly property bool previewVeil: true
        y: faceFrame.height
        width: page.width
        height: Math.max(0, page.height - y)
        color: page.veilShade
    }

    Column {
        objectName: "bottomPanel"
        width: page.width
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32

        EKycMediumText {
            objectName: "countdown"
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.pageState ? page.pageState.countdownText : ""
        }
        Item { width: 1; height: 16 }
        Row {
            width: parent.width
            Item { width: 32; height: 1 }
            Item {
                width: parent.width - 32 - switchBox.width
                height: 96
                Item {
                    objectName: "recordButton"
                    anchors.right: parent.right
                    y: 0
                    width: 80
                    height: 80
                    readonly property int buttonState: page.notifier.captureButtonState
                    Image {
                        anchors.fill: parent
                        visible: parent.buttonState !== 4
                        source: parent.buttonState === 1 ? Theme.image("./assets/images/ic_capture.png")
                                                         : Theme.image("./assets/images/ic_capture_disabled.png")
                    }
                    EKycSpinner {
                        objectName: "processingSpinner"
                        anchors.fill: parent
                        visible: parent.buttonState === 4
                        arcColor: Theme.spinnerArc
                        trackColor: Theme.white
                        strokeWidth: 2
                    }
                    EKycTapArea {
                        anchors.fill: parent
                        onClicked: page.pageState.startVideoRecording()
                    }
                }
            }
            Item {
                id: switchBox
                width: page.width / 2 - 40
                height: 80
                // Light on the dark band, as the record button's ring is.
                Image {
                    objectName: "switchCamera"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    source: Theme.image("./assets/images/ic_switch_camera_light.png")
                    EKycTapArea {
                        anchors.fill: parent
                        onClicked: page.pageState.switchCamera()
                    }
                }
            }
        }
    }

    // The close icon above the message bubble, 68 from the top. Where the face frame's oval
    // reaches higher than the bubble's foot, the panel moves up (no higher than the top inset)
    // and the bubble shrinks for what is left, so that the oval's outline stays in view.
    Item {
        id: topPanel
        objectName: "topPanel"
        readonly property real bubbleTop: 88
        readonly property real bubbleHeight: 105
        // Room for the bubble between its place and the oval, with a small gap.
        readonly property real room: faceFrame.y + faceFrame.clearOval.y - 4 - bubbleTop
        readonly property real lift: Math.max(0, Math.min(Math.ceil(bubbleHeight - room),
                                                          68 - EKycShell.platform.topInset))
        readonly property real bubbleScale: Math.max(0.6, Math.min(1, (room + lift) / bubbleHeight))
        x: (page.width - 296) / 2
        y: 68 - lift
        width: 296
        height: 20 + bubbleHeight * bubbleScale

        Item {
            id: bubble
            objectName: "messageBubble"
            y: 20
            width: 296
            height: topPanel.bubbleHeight
            transform: Scale {
                origin.x: 0
                origin.y: 0
                xScale: topPanel.bubbleScale
                yScale: topPanel.bubbleScale
            }
            Image {
                anchors.fill: parent
                fillMode: Image.PreserveAspectFit
                source: Theme.image("./assets/images/bg_liveness_msg.png")
            }
            Row {
                width: 296
                height: 90
                Item { width: 8; height: 1 }
                Image {
                    width: 78
                    height: 78
                    anchors.verticalCenter: parent.verticalCenter
                    source: Theme.image("./assets/images/ic_liveness_avatar_1.png")
                }
                EKycMediumText {
                    objectName: "livenessMessage"
                    width: 296 - 8 - 78
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.notifier.livenessMessage
                }
            }
        }

        // Drawn over the bubble's corner, whole, so that all of it takes the tap.
        Image {
            id: closeIcon
            objectName: "closeIcon"
            z: 1
            width: 60
            height: 60
            source: Theme.image("./assets/images/ic_x.png")
            EKycTapArea {
                anchors.fill: parent
                onClicked: page.pageState.close()
            }
        }
    }
}
