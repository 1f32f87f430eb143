import QtQuick
import QtQuick.Controls.Basic

// One box of the OTP code: a single digit; a longer or pasted text keeps its first digit.
TextField {
    id: box
    // Reports the box's whole text after every change the customer makes.
    signal edited(string text)

    implicitWidth: 45
    implicitHeight: 48
    leftPadding: 10
    rightPadding: 10
    maximumLength: 1
    horizontalAlignment: TextInput.AlignHCenter
    inputMethodHints: Qt.ImhDigitsOnly
    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
    font.pixelSize: 14
    color: "#FF2B343D"
    cursorDelegate: Rectangle {
        width: 2
        color: box.color
        visible: box.cursorVisible
    }
    background: Rectangle {
        radius: 8
        color: "#FFE7E6E6"
        border.color: "#FFFFFFFF"
        border.width: 1
    }
    onTextEdited: edited(text)
}
