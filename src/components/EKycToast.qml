import QtQuick
import EKyc

// A toast: a bottom sheet over a transparent barrier that closes on a tap outside it or a
// drag down; ToastHelper closes it after its time.
Item {
    id: toast
    property var entry: null
    property var pageState: null
    property string message: ""
    property bool error: false

    EKycTapArea {
        objectName: "toastBarrier"
        anchors.fill: parent
        onClicked: EKycShell.navigator.remove(toast.entry)
    }

    Item {
        id: sheet
        objectName: "toastSheet"
        width: parent.width
        // The box, 100 high or as high as the message box's four lines need, and the 50 below.
        height: Math.max(100, messageBox.height) + 50
        y: parent.height - height
        clip: true

        // Slides up from the bottom edge when shown.
        transform: Translate {
            NumberAnimation on y {
                from: sheet.height
                to: 0
                duration: 150
                easing.type: Easing.OutCubic
            }
        }

        DragHandler {
            target: sheet
            xAxis.enabled: false
            yAxis.minimum: toast.height - sheet.height
            onActiveChanged: if (!active) {
                if (sheet.y > toast.height - sheet.height + 40)
                    EKycShell.navigator.remove(toast.entry)
                else
                    sheet.y = toast.height - sheet.height
            }
        }

        EKycTapArea { anchors.fill: parent } // taps on the sheet itself do not close it

        Item {
            anchors.fill: parent
            anchors.leftMargin: 30
            anchors.rightMargin: 30
            anchors.bottomMargin: 50

            Rectangle {
                id: messageBox
                objectName: "toastBox"
                anchors.centerIn: parent
                width: Math.min(parent.width, messageText.implicitWidth + 32)
                height: messageText.height + 28
                radius: 10
                color: toast.error ? Theme.toastError : Theme.toastNormal

                Text {
                    id: messageText
                    objectName: "toastText"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, sheet.width - 60 - 32)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    // As many lines as ToastHelper cuts a message to; one laid out on more
                    // ends in "…". The box grows to hold them, so none is hidden.
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    text: toast.message
                    textFormat: Text.PlainText
                    color: Theme.white
                    font.pixelSize: 15
                }
            }
        }
    }
}
