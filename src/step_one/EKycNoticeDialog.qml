import QtQuick
import EKyc

// A modal alert dialog over a dimmed barrier: a tap outside it does nothing; each text button
// closes it with its own index as the result.
Item {
    id: dialog
    property var entry: null
    property var pageState: null
    property string dialogKey: ""
    property string title: ""
    property var paragraphs: []
    property var buttons: []

    objectName: dialogKey

    Rectangle {
        anchors.fill: parent
        color: Theme.overlayBarrier
        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        id: box
        readonly property real maxContentHeight: dialog.height - 48 - titleText.height - buttonRow.height - 44 - 24
        anchors.centerIn: parent
        width: Math.min(dialog.width - 80, 560)
        height: titleText.height + 20 + content.height + 24 + buttonRow.height + 8 + 24
        radius: 4
        color: Theme.white

        Text {
            id: titleText
            x: 24
            y: 24
            width: box.width - 48
            text: dialog.title
            font.family: Theme.fontSemibold
            font.pixelSize: 20
            color: Theme.textDark
            wrapMode: Text.Wrap
        }

        Flickable {
            id: content
            x: 24
            y: titleText.y + titleText.height + 20
            width: box.width - 48
            height: Math.min(contentColumn.height, box.maxContentHeight)
            contentHeight: contentColumn.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: contentColumn
                width: content.width
                spacing: 4
                Repeater {
                    model: dialog.paragraphs
                    delegate: Text {
                        required property string modelData
                        required property int index
                        objectName: "dialogParagraph" + index
                        width: contentColumn.width
                        text: modelData
                        wrapMode: Text.Wrap
                        font.family: Theme.fontMedium
                        font.pixelSize: 16
                        color: Theme.textDark
                    }
                }
            }
        }

        Row {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            spacing: 8
            Repeater {
                model: dialog.buttons
                delegate: Item {
                    required property string modelData
                    required property int index
                    objectName: "dialogButton" + index
                    width: buttonText.implicitWidth + 16
                    height: 36
                    Text {
                        id: buttonText
                        anchors.centerIn: parent
                        text: parent.modelData
                        font.family: Theme.fontMedium
                        font.pixelSize: 14
                        color: Theme.themeColor
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: EKycShell.navigator.pop(dialog.entry, parent.index)
                    }
                }
            }
        }
    }
}
