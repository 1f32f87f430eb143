import QtQuick
import QtQuick.Controls.Basic
import EKyc

// One box of the OTP code: a single digit on the number keyboard; a longer or pasted text
// keeps its first character.
TextField {
    id: box
    // Reports the box's whole text after every change the customer makes.
    signal edited(string text)

    implicitWidth: 45
    implicitHeight: 48
    leftPadding: 10
    rightPadding: 10
    topPadding: 0
    bottomPadding: 0
    maximumLength: 1
    horizontalAlignment: TextInput.AlignHCenter
    verticalAlignment: TextInput.AlignVCenter
    inputMethodHints: Theme.keyboardNumber
    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
    font.family: Theme.fontMedium
    font.pixelSize: 14
    color: Theme.textDark
    cursorDelegate: Rectangle {
        width: 2
        color: Theme.textDark
        visible: box.cursorVisible
    }
    background: Rectangle {
        radius: Theme.fieldRadius
        color: Theme.fieldFill
        border.color: Theme.white
        border.width: 1
    }
    EKycFieldTap {}

    onTextEdited: edited(text)
}
