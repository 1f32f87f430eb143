import QtQuick
import EKyc

// A titled text field. It takes initialText and errorText when it is set up (and again when
// the caller changes errorText, or key unless the customer is typing in it); from the first
// keystroke on its error is hidden.
// Reports every change through callback(text) and every focus loss through editTextLostFocus.
Item {
    id: root
    // Changing the key sets the field up again, as a new field: text from initialText,
    // error from errorText; a field being typed in keeps its text, and any field its focus.
    property var key
    property string initialText: ""
    property string title: ""
    property string subTitle: ""
    property string hintText: ""
    property string errorText: ""
    property int maxLength: 200
    property int currentTextInputType: Theme.keyboardText
    readonly property alias text: input.text
    readonly property alias inputItem: input
    // The error the field shows: errorText until the user types.
    property string shownError: ""
    // The customer typed since the field last took its text from the caller.
    property bool edited: false

    signal callback(string text)
    signal editTextLostFocus()

    function setUp() {
        // A rebuild of the caller never takes the focus: the next keystrokes would go nowhere,
        // and the focus loss would run the caller's check, which rebuilds the caller again.
        // What the customer typed is not put back to an older text either; the caller's state
        // may have been replaced meanwhile (a load that arrived), so it is handed what the
        // field shows. A field the customer only focused shows the caller's text.
        if (input.activeFocus && edited) {
            if (input.text !== initialText)
                root.callback(input.text)
            return
        }
        if (input.text !== initialText)
            input.text = initialText
        shownError = errorText
        edited = false
    }

    implicitWidth: 200
    implicitHeight: column.implicitHeight

    Component.onCompleted: setUp()
    onKeyChanged: setUp()
    onErrorTextChanged: shownError = errorText

    Column {
        id: column
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter

        EKycMediumText {
            objectName: "titleLine"
            width: parent.width
            visible: root.title.length > 0
            text: root.title
            fontSize: 14
        }
        Item {
            width: 1
            height: 8
            visible: root.title.length > 0
        }

        EKycInputField {
            id: input
            objectName: "input"
            width: parent.width
            enabled: root.enabled
            hintText: root.hintText
            maximumLength: root.maxLength
            currentTextInputType: root.currentTextInputType
            showError: root.shownError.length > 0
            onTextEdited: {
                root.edited = true
                root.shownError = ""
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
            text: root.shownError
        }
        Text {
            objectName: "subTitleLine"
            width: parent.width
            visible: root.shownError.length === 0 && root.subTitle.length > 0
            text: root.subTitle
            color: Theme.textDark
            font.family: Theme.fontMedium
            font.pixelSize: 12
            font.weight: Font.Normal
            wrapMode: Text.Wrap
        }
    }
}
