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
        EKycTapArea {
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
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontMedium
                        font.pixelSize: 16
                        color: Theme.textDark
                    }
                }
            }
        }

        // The buttons stand in one row at the right end; when the row does not fit in the box
        // they stack, right-aligned, as the platform's alert dialogs do.
        Grid {
            id: buttonRow
            readonly property real room: box.width - 16
            readonly property real rowWidth: {
                let sum = 0
                for (let i = 0; i < buttonRepeater.count; ++i)
                    sum += buttonRepeater.itemAt(i) ? buttonRepeater.itemAt(i).naturalWidth : 0
                return sum + Math.max(0, buttonRepeater.count - 1) * spacing
            }
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            columns: rowWidth <= room ? Math.max(1, buttonRepeater.count) : 1
            spacing: 8
            horizontalItemAlignment: Grid.AlignRight
            Repeater {
                id: buttonRepeater
                model: dialog.buttons
                delegate: Item {
                    required property string modelData
                    required property int index
                    readonly property real naturalWidth: buttonText.implicitWidth + 16
                    objectName: "dialogButton" + index
                    width: Math.min(naturalWidth, buttonRow.room)
                    height: Math.max(36, buttonText.height + 16)
                    Text {
                        id: buttonText
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 16)
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        text: parent.modelData
                        font.family: Theme.fontMedium
                        font.pixelSize: 14
                        color: Theme.themeColor
                    }
                    EKycTapArea {
                        anchors.fill: parent
                        onClicked: EKycShell.navigator.pop(dialog.entry, parent.index)
                    }
                }
            }
        }
    }
}
