import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The one-line input of the text fields: grey fill, rounded outline that is white while
// focused and red while unfocused in error, hint in the default family, no counter shown.
TextField {
    id: field
    property string hintText: ""
    property bool showError: false
    property int currentTextInputType: Theme.keyboardText

    leftPadding: 16
    topPadding: 12
    rightPadding: 0
    bottomPadding: 15
    color: Theme.textDark
    font.family: Theme.fontMedium
    font.pixelSize: 14
    selectByMouse: true
    inputMethodHints: currentTextInputType | Qt.ImhNoAutoUppercase
    placeholderText: ""

    background: Rectangle {
        objectName: "outline"
        implicitWidth: 200
        radius: Theme.fieldRadius
        color: Theme.fieldFill
        border.width: 1
        border.color: !field.activeFocus && field.showError ? Theme.error : Theme.white
    }

    cursorDelegate: Rectangle {
        width: 2
        color: Theme.textDark
        visible: field.cursorVisible
        SequentialAnimation on opacity {
            running: field.cursorVisible
            loops: Animation.Infinite
            PropertyAction { value: 1 }
            PauseAnimation { duration: 500 }
            PropertyAction { value: 0 }
            PauseAnimation { duration: 500 }
        }
    }

    EKycFieldTap {}

    Text {
        objectName: "hint"
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        visible: field.length === 0 && field.preeditText.length === 0
        text: field.hintText
        color: Theme.hint
        font.pixelSize: 14
        elide: Text.ElideRight
    }
}
