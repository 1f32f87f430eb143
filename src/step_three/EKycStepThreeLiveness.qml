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
    // proportions, centred and scaled by k until it covers the page.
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
            scale: k
        }
    }

    // The veil around the face oval: the picture at the top, its shade carried on to the
    // bottom of the page whatever its height.
    Image {
        id: faceFrame
        objectName: "faceFrame"
        readonly property bool previewVeil: true
        x: 0
        y: 0
        width: page.width
        fillMode: Image.PreserveAspectFit
        source: Theme.image("./assets/images/liveness_face_bg.png")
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
                    MouseArea {
                        anchors.fill: parent
                        onClicked: page.pageState.startVideoRecording()
                    }
                }
            }
            Item {
                id: switchBox
                width: page.width / 2 - 40
                height: 80
                Image {
                    objectName: "switchCamera"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    source: Theme.image("./assets/images/ic_switch_camera.png")
                    MouseArea {
                        anchors.fill: parent
                        onClicked: page.pageState.switchCamera()
                    }
                }
            }
        }
    }

    Column {
        objectName: "topPanel"
        x: (page.width - 296) / 2
        y: 68
        width: 296
        spacing: 4

        // The row holds the whole close icon, so none of it lies under the bubble.
        Item {
            width: 296
            height: closeIcon.height
            Image {
                id: closeIcon
                objectName: "closeIcon"
                width: 60
                height: 60
                source: Theme.image("./assets/images/ic_x.png")
                MouseArea {
                    anchors.fill: parent
                    onClicked: page.pageState.close()
                }
            }
        }
        Item {
            width: 296
            height: 105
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
    }
}
