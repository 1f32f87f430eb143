import QtQuick
import QtQuick.Controls.Basic
import EKyc

// A card camera page: the live preview behind a white overlay with a card-shaped window, the
// red error box, the capture button (a spinner while an upload runs) and the camera switch.
Item {
    id: page
    property var entry: null
    property var pageState: null

    readonly property bool ready: pageState !== null && pageState.isCameraReady

    Rectangle {
        anchors.fill: parent
        color: "black"
        visible: page.pageState !== null && page.pageState.front && !page.ready
    }

    EKycCameraPreview {
        objectName: "preview"
        visible: page.ready
        controller: page.pageState ? page.pageState.controller : null
        width: page.width
        height: page.width * (page.pageState ? page.pageState.cameraAspectRatio : 1)
        anchors.centerIn: parent
        scale: page.pageState ? page.pageState.previewScale(page.width, page.height) : 1
    }

    Column {
        anchors.fill: parent

        Rectangle {
            width: parent.width
            height: 200
            color: "white"
            Item {
                y: 47
                width: parent.width
                height: 24
                Text {
                    objectName: "title"
                    anchors.centerIn: parent
                    text: page.pageState ? page.pageState.title : ""
                    font.pixelSize: 16
                    color: "#6d767e"
                }
                Item {
                    objectName: "backArrow"
                    x: 16; y: -2
                    width: 24; height: 24
                    Text { anchors.centerIn: parent; text: "‹"; font.pixelSize: 28; color: "#2b343d" }
                    MouseArea { anchors.fill: parent; onClicked: page.pageState.onBackPressed() }
                }
            }
            Text {
                objectName: "instruction"
                x: 16; y: 47 + 24 + 47
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: page.pageState ? page.pageState.instruction : ""
                font.pixelSize: 14
                color: "#6d767e"
            }
        }

        Row {
            width: parent.width
            height: 228
            Rectangle { width: 16; height: parent.height; color: "white" }
            Item {
                objectName: "captureWindow"
                width: parent.width - 32
                height: parent.height
                EKycImageView {
                    objectName: "capturedImage"
                    anchors.fill: parent
                    visible: page.pageState !== null && page.pageState.isCaptured
                    image: page.pageState ? page.pageState.capturedImage : undefined
                }
                // The frame placeholder: corner marks over the open window.
                Repeater {
                    model: 4
                    Item {
                        visible: page.pageState === null || !page.pageState.isCaptured
                        x: index % 2 === 0 ? 0 : parent.width - 28
                        y: index < 2 ? 0 : parent.height - 28
                        width: 28; height: 28
                        Rectangle { width: 28; height: 4; color: "white"; y: index < 2 ? 0 : 24 }
                        Rectangle { width: 4; height: 28; color: "white"; x: index % 2 === 0 ? 0 : 24 }
                    }
                }
            }
            Rectangle { width: 16; height: parent.height; color: "white" }
        }

        Rectangle {
            width: parent.width
            height: parent.height - 200 - 228
            color: "white"
            Column {
                width: parent.width
                Item { width: 1; height: 16 }
                Item {
                    width: parent.width
                    height: page.pageState && page.pageState.showsError ? errorBox.height : 34
                    Rectangle {
                        id: errorBox
                        objectName: "errorBox"
                        visible: page.pageState !== null && page.pageState.showsError
                        x: 16; width: parent.width - 32
                        height: errorText.implicitHeight + 19
                        color: "#19e20600"; border.color: "white"; border.width: 1; radius: 4
                        Text {
                            id: errorText
                            objectName: "errorText"
                            y: 10
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: page.pageState ? page.pageState.errorText : ""
                            color: "#e20600"
                            font.pixelSize: 14
                        }
                    }
                }
                Item { width: 1; height: 80 }
                Item {
                    width: parent.width
                    height: 96
                    Item {
                        objectName: "captureButton"
                        x: parent.width / 2 - 40
                        width: 80; height: 80
                        BusyIndicator {
                            objectName: "captureSpinner"
                            anchors.fill: parent
                            visible: page.pageState !== null && page.pageState.isLoading
                            running: visible
                        }
                        Rectangle {
                            visible: page.pageState === null || !page.pageState.isLoading
                            anchors.fill: parent
                            radius: 40
                            color: "white"
                            border.color: EKycShell.themeColor
                            border.width: 4
                            Rectangle { anchors.centerIn: parent; width: 60; height: 60; radius: 30; color: EKycShell.themeColor }
                        }
                        MouseArea { anchors.fill: parent; onClicked: page.pageState.takePicture() }
                    }
                    Item {
                        x: parent.width / 2 + 40
                        width: parent.width / 2 - 40
                        height: 80
                        Item {
                            objectName: "switchCamera"
                            anchors.centerIn: parent
                            width: 24; height: 24
                            Text { anchors.centerIn: parent; text: "⟲"; font.pixelSize: 22; color: "#2b343d" }
                            MouseArea { anchors.fill: parent; onClicked: page.pageState.switchCamera() }
                        }
                    }
                }
            }
        }
    }
}
