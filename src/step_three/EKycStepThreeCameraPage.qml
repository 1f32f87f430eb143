import QtQuick
import EKyc

// A card camera page: the live preview behind a white overlay with a card-shaped window, the
// red error box, the capture button (a spinner while an upload runs) and the camera switch.
EKycPage {
    id: page

    readonly property bool ready: pageState !== null && pageState.isCameraReady
    readonly property bool captured: pageState !== null && pageState.isCaptured
    readonly property bool showsError: pageState !== null && pageState.showsError
    readonly property bool loading: pageState !== null && pageState.isLoading

    // The rejection box under the window.
    readonly property color errorFill: "#19e20600"
    readonly property color errorInk: "#ffe20600"
    // Behind the front page's overlay until its camera shows.
    readonly property color noPreview: "#ff000000"

    // The overlay covers the whole screen, safe area included: the window lies 200 below the
    // screen's top edge, where the card check's mask expects it.
    Item {
        id: screen
        y: -parent.y
        width: page.width
        height: page.height

        Rectangle {
            anchors.fill: parent
            color: page.noPreview
            visible: page.pageState !== null && page.pageState.front && !page.ready
        }

        EKycCameraPreview {
            objectName: "preview"
            visible: page.ready
            controller: page.pageState ? page.pageState.controller : null
            width: screen.width
            height: screen.width * (page.pageState ? page.pageState.cameraAspectRatio : 1)
            anchors.centerIn: parent
            scale: page.pageState ? page.pageState.previewScale(screen.width, screen.height) : 1
        }

        Column {
            anchors.fill: parent

            Rectangle {
                objectName: "header"
                width: parent.width
                height: 200
                color: Theme.white

                Column {
                    width: parent.width

                    Item { width: 1; height: 47 }
                    Item {
                        width: parent.width
                        height: title.implicitHeight

                        EKycMediumText {
                            id: title
                            objectName: "title"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, parent.width - 96)
                            text: page.pageState ? page.pageState.title : ""
                            fontSize: 16
                            fontWeight: Font.Normal
                            fontStyle: EKycMediumText.Normal
                            textAlign: Text.AlignLeft
                        }
                        EKycTapArea {
                            objectName: "backArrow"
                            x: 16
                            y: -2
                            width: 24
                            height: 24
                            onClicked: page.pageState.onBackPressed()
                            Image {
                                anchors.fill: parent
                                source: Theme.image("./assets/images/ic_back.png")
                                sourceSize: Qt.size(48, 48)
                                fillMode: Image.PreserveAspectFit
                            }
                        }
                    }
                    Item { width: 1; height: 47 }
                    EKycMediumText {
                        objectName: "instruction"
                        x: 16
                        width: parent.width - 32
                        text: page.pageState ? page.pageState.instruction : ""
                        fontSize: 14
                        fontWeight: Font.Normal
                        fontStyle: EKycMediumText.Normal
                        textAlign: Text.AlignHCenter
                    }
                }
            }

            Row {
                width: parent.width
                height: 228
                Rectangle { width: 16; height: parent.height; color: Theme.white }
                Item {
                    objectName: "captureWindow"
                    width: parent.width - 32
                    height: parent.height
                    EKycImageView {
                        objectName: "capturedImage"
                        anchors.fill: parent
                        visible: page.captured
                        image: page.pageState ? page.pageState.capturedImage : undefined
                    }
                    // The frame placeholder: the preview shows through its transparent parts.
                    Image {
                        objectName: "framePlaceholder"
                        anchors.fill: parent
                        visible: !page.captured
                        source: Theme.image("assets/images/camera_temp.png")
                        fillMode: Image.Stretch
                        smooth: true
                    }
                }
                Rectangle { width: 16; height: parent.height; color: Theme.white }
            }

            Rectangle {
                id: bottomArea
                width: parent.width
                height: parent.height - 200 - 228
                color: Theme.white

                // On a short screen the capture button stays above the bottom edge (and the
                // home indicator): the 80 above it gives way first, down to 16, then a long
                // message scrolls in the room left.
                readonly property real room: height - EKycShell.platform.bottomInset - 16 - 96
                readonly property real minimumGap: 16

                Column {
                    width: parent.width

                    Item { width: 1; height: 16 }
                    Flickable {
                        id: messageSlot
                        objectName: "errorScroll"
                        width: parent.width
                        height: page.showsError
                                ? Math.min(errorBox.height, bottomArea.room - bottomArea.minimumGap)
                                : 34
                        contentWidth: width
                        contentHeight: page.showsError ? errorBox.height : 34
                        interactive: contentHeight > height
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        Rectangle {
                            id: errorBox
                            objectName: "errorBox"
                            visible: page.showsError
                            x: 16
                            width: parent.width - 32
                            height: errorLine.implicitHeight + 10 + 9
                            color: page.errorFill
                            border.color: Theme.white
                            border.width: 1
                            radius: 4
                            Text {
                                id: errorLine
                                objectName: "errorText"
                                // The box's inner spacing at the sides too, as above the text.
                                x: 10
                                y: 10
                                width: parent.width - 20
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: page.pageState ? page.pageState.errorText : ""
                                textFormat: Text.PlainText
                                color: page.errorInk
                                font.family: Theme.fontMedium
                                font.pixelSize: 14
                                font.weight: Font.Normal
                            }
                        }
                    }
                    Item {
                        width: 1
                        height: Math.max(bottomArea.minimumGap,
                                         Math.min(80, bottomArea.room - messageSlot.height))
                    }
                    Item {
                        objectName: "controlRow"
                        width: parent.width
                        height: 96

                        EKycTapArea {
                            objectName: "captureButton"
                            x: parent.width / 2 - 40
                            width: 80
                            height: 80
                            onClicked: page.pageState.takePicture()
                            EKycSpinner {
                                objectName: "captureSpinner"
                                anchors.fill: parent
                                visible: page.loading
                                trackColor: Theme.white
                                arcColor: Theme.spinnerArc
                                strokeWidth: 2
                            }
                            Image {
                                objectName: "captureIcon"
                                anchors.fill: parent
                                visible: !page.loading
                                source: Theme.image("./assets/images/ic_capture.png")
                                sourceSize: Qt.size(240, 240)
                                fillMode: Image.PreserveAspectFit
                            }
                        }
                        Item {
                            x: parent.width / 2 + 40
                            y: (parent.height - height) / 2
                            width: parent.width - x
                            height: 80
                            EKycTapArea {
                                objectName: "switchCamera"
                                anchors.centerIn: parent
                                width: 24
                                height: 24
                                onClicked: page.pageState.switchCamera()
                                Image {
                                    anchors.fill: parent
                                    source: Theme.image("./assets/images/ic_switch_camera.png")
                                    sourceSize: Qt.size(72, 72)
                                    fillMode: Image.PreserveAspectFit
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
