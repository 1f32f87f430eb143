import QtQuick
import QtQuick.Templates as T

// What the module's own buttons, links, radios, boxes and cards are tapped through. It takes
// touch as touch: every finger's tap counts, also while another finger rests on a control or a
// field (a mouse area takes presses only as the mouse, which one finger at a time becomes).
// A press it takes reaches nothing beneath it; a press that slides off it clicks nothing; a
// finger that drags still scrolls the view around it. It never takes the keyboard focus, so a
// field being typed in keeps it and the keyboard stays open.
// Its children are drawn inside it, as a mouse area's are. `pressed` shows the press effect;
// `clicked` is the tap.
T.AbstractButton {
    focusPolicy: Qt.NoFocus
}
