import QtQuick
import EKyc

// The phone-number field: at most 10 digits, a remaining-digits counter, and the caller's
// errorText shown as given (typing does not hide it). Reports every change through
// callback(text) and every focus loss through editTextLostFocus.
Rectangle {
    id: root
    // Changing the key sets the field up again from initialText, without focus.
    property var key
    property string initialText: ""
    property string errorText: ""
    readonly property alias text: input.text
    readonly property alias inputItem: input
    property string counterText: ComponentRules.phoneCounter(0)

    signal callback(string text)
    signal editTextLostFocus()

    function setUp() {
        input.text = initialText
        counterText = ComponentRules.phoneCounter(initialText.length)
        if (input.activeFocus)
            input.focus = false
    }

    color: Theme.white
    implicitWidth: 200
    implicitHeight: column.implicitHeight

    Component.onCompleted: setUp()
    onKeyChanged: setUp()

    Column {
        id: column
        width: parent.width

        EKycMediumText {
            objectName: "titleLine"
            width: parent.width
            text: "Nhập số điện thoại"
            fontSize: 14
        }
        Item {
            width: 1
            height: 8
        }

        EKycInputField {
            id: input
            objectName: "input"
            width: parent.width
            hintText: "09xx xxx xxx"
            maximumLength: 10
            currentTextInputType: Theme.keyboardNumber
            showError: root.errorText.length > 0
            onTextEdited: {
                if (text.length > 10)
                    return
                root.counterText = ComponentRules.phoneCounter(text.length)
                root.callback(text)
            }
            onActiveFocusChanged: if (!activeFocus) root.editTextLostFocus()
        }

        Item {
            width: 1
            height: 8
        }

        EKycErrorLine {
            objectName: "errorLine"
            width: parent.width
            text: root.errorText
        }
        Text {
            objectName: "counterLine"
            width: parent.width
            text: root.counterText
            color: Theme.textDark
            font.family: Theme.fontMedium
            font.pixelSize: 12
            font.weight: Font.Normal
        }
    }
}
