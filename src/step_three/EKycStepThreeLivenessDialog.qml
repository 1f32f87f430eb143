import QtQuick
import QtQuick.Controls.Basic
import EKyc

// A modal notice of the face video: a title, a text and its actions in a row; an action closes
// the dialog with its own text as the result. A tap outside does nothing.
Item {
    id: dialog
    property var entry: null
    property var pageState: null
    property string title: ""
    property string message: ""
    property var actions: []
    property string dialogKey: ""
    property bool scrollable: false

    objectName: dialogKey.length > 0 ? dialogKey : "livenessErrorDialog"

    Rectangle {
        anchors.fill: parent
        color: "#8a000000"
        EKycTapArea { anchors.fill: parent }
    }

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 320)
        height: content.implicitHeight + 48
        radius: 4
        color: Theme.white

        Column {
            id: content
            x: 24
            y: 24
            width: box.width - 48
            spacing: 20

            Text {
                objectName: "dialogTitle"
                width: parent.width
                text: dialog.title
                wrapMode: Text.Wrap
                font.pixelSize: 20
                font.family: Theme.fontSemibold
                color: "#de000000"
            }
            Flickable {
                width: parent.width
                height: Math.min(messageText.implicitHeight, dialog.scrollable ? dialog.height / 2 : messageText.implicitHeight)
                contentHeight: messageText.implicitHeight
                interactive: dialog.scrollable
                clip: true
                Text {
                    id: messageText
                    objectName: "dialogMessage"
                    width: parent.width
                    text: dialog.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 16
                    font.family: Theme.fontMedium
                    color: "#99000000"
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                Repeater {
                    model: dialog.actions
                    delegate: Text {
                        required property string modelData
                        objectName: "action_" + modelData
                        text: modelData
                        padding: 8
                        font.pixelSize: 14
                        font.family: Theme.fontSemibold
                        color: EKycShell.themeColor
                        EKycTapArea {
                            anchors.fill: parent
                            onClicked: EKycShell.navigator.pop(dialog.entry, parent.modelData)
                        }
                    }
                }
            }
        }
    }
}
