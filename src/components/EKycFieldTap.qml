import QtQuick

// Inside a text field: a finger's tap on the field focuses it and puts the cursor where the
// finger landed. The field itself takes presses only as the mouse, and one finger at a time
// becomes the mouse, so a tap on a field while another finger rests on a control or a field
// would be lost, and what is typed next would go to the field held. A field the tap finds
// focused (the finger that is the mouse focused it as it pressed) is left as it took the press:
// its selection and its cursor's place are the field's own.
TapHandler {
    id: handler
    acceptedDevices: PointerDevice.TouchScreen
    onTapped: eventPoint => {
        const field = handler.parent
        if (field.activeFocus)
            return
        field.forceActiveFocus(Qt.MouseFocusReason)
        field.cursorPosition = field.positionAt(eventPoint.position.x, eventPoint.position.y)
        if (!field.readOnly)
            Qt.inputMethod.show()
    }
}
