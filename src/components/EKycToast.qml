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

    MouseArea {
        objectName: "toastBarrier"
        anchors.fill: parent
        onClicked: EKycShell.navigator.remove(toast.entry)
    }

    Item {
        id: sheet
        objectName: "toastSheet"
        width: parent.width
        height: 150
        y: parent.height - height
        clip: true

        // Slides up from the bottom edge when shown.
        transform: Translate {
            NumberAnimation on y {
                from: 150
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

        MouseArea { anchors.fill: parent } // taps on the sheet itself do not close it

        Item {
            anchors.fill: parent
            anchors.leftMargin: 30
            anchors.rightMargin: 30
            anchors.bottomMargin: 50

            Rectangle {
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
                    // The box stays inside the sheet's 100: up to four lines, as many as fit
                    // in the font; a message laid out on more ends in "…".
                    maximumLineCount: Math.max(1, Math.min(4, Math.floor((100 - 28) / lines.height)))
                    elide: Text.ElideRight

                    FontMetrics {
                        id: lines
                        font: messageText.font
                    }
                    text: toast.message
                    textFormat: Text.PlainText
                    color: Theme.white
                    font.pixelSize: 15
                }
            }
        }
    }
}
