import QtQuick
import QtQuick.Controls.Basic

// The demo host's window: the phone screen with the module in it, the host's own answers
// drawn over it (the close dialog on iOS, the success payload), and beside it the events
// the module sent.
Rectangle {
    id: window
    property bool showPanel: true
    property url moduleUrl

    // The phone screen in logical points (demo_host --screen).
    property int phoneWidth: 390
    property int phoneHeight: 844

    width: phoneWidth + (showPanel ? 320 : 0)
    height: phoneHeight
    color: "#FF20262C"

    Item {
        id: phone
        objectName: "hostPhone"
        width: window.phoneWidth
        height: window.phoneHeight
        clip: true

        Loader {
            id: module
            objectName: "hostModule"
            anchors.fill: parent
            focus: true
            source: window.moduleUrl
        }

        // The host's dialog for the module's close request (iOS behaviour).
        Rectangle {
            objectName: "hostCloseDialog"
            anchors.fill: parent
            visible: host.closeAsked
            color: "#99000000"
            z: 200000
            MouseArea { anchors.fill: parent }
            Rectangle {
                anchors.centerIn: parent
                width: parent.width - 64
                height: closeColumn.height + 32
                radius: 14
                color: "#FFF2F2F7"
                Column {
                    id: closeColumn
                    anchors.centerIn: parent
                    width: parent.width - 32
                    spacing: 16
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: 16
                        font.bold: true
                        text: "Host application"
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        text: "The onboarding module asks to close. Let it close?"
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 16
                        Button {
                            objectName: "hostCloseRefuse"
                            text: "Stay"
                            onClicked: host.answerClose(false)
                        }
                        Button {
                            objectName: "hostCloseAllow"
                            text: "Close"
                            onClicked: host.answerClose(true)
                        }
                    }
                }
            }
        }

        // What the host received from the success page.
        Rectangle {
            id: successSheet
            objectName: "hostSuccessSheet"
            property bool dismissed: false
            anchors.fill: parent
            visible: host.successPayload !== "" && !dismissed
            color: "#CC000000"
            z: 200001
            MouseArea { anchors.fill: parent }
            Connections {
                target: host
                function onSuccessReceived() { successSheet.dismissed = false }
            }
            Column {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                Text {
                    color: "white"
                    font.pixelSize: 18
                    font.bold: true
                    text: "Host received \"success\""
                }
                ScrollView {
                    width: parent.width
                    height: parent.height - 100
                    TextArea {
                        objectName: "hostSuccessPayload"
                        readOnly: true
                        wrapMode: TextEdit.WrapAnywhere
                        color: "white"
                        font.family: "monospace"
                        font.pixelSize: 12
                        text: host.successPayload
                        background: null
                    }
                }
                Button {
                    objectName: "hostSuccessDismiss"
                    text: "Back to the module"
                    onClicked: successSheet.dismissed = true
                }
            }
        }
    }

    // Every "event" call, newest last.
    Rectangle {
        objectName: "hostEventsPanel"
        visible: window.showPanel
        x: window.phoneWidth
        width: 320
        height: parent.height
        color: "#FF2B333B"
        Text {
            id: panelTitle
            x: 12
            y: 12
            color: "white"
            font.pixelSize: 16
            font.bold: true
            text: "Host events (" + host.events.length + ")"
        }
        ListView {
            id: eventList
            anchors.top: panelTitle.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            x: 12
            width: parent.width - 24
            clip: true
            spacing: 8
            model: host.events
            onCountChanged: positionViewAtEnd()
            delegate: Text {
                required property string modelData
                width: eventList.width
                wrapMode: Text.WrapAnywhere
                color: "#FFD7E0E8"
                font.family: "monospace"
                font.pixelSize: 11
                text: modelData
            }
        }
    }
}
