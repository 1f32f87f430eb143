import QtQuick
import EKyc

// The frame of every full page: white, inside the device's safe area, not resized when the
// on-screen keyboard opens (the keyboard covers the page's lower part), and a tap that no field
// or button takes removes the focus (closing the keyboard). Pages put their content inside:
//     EKycPage { Flickable { anchors.fill: parent ... } }
// The navigator sets entry and pageState on the page it draws.
Rectangle {
    id: page
    property var entry: null
    property var pageState: null
    // The control that leaves the page (its back arrow): it stays usable under the loading
    // overlay while the page waits for its data.
    property Item backControl: null
    // Raised by the page while its call that moves the flow on runs (its choice or its
    // submit). That call carries the values shown when it was sent and the next page opens with
    // them, so the page takes no tap and no key meanwhile: a choice taken then would be dropped
    // unseen. The back control stays usable, so the customer may still leave, and so do the
    // page's viewControls; the scroller still follows a finger, so that the customer can read
    // what they sent and bring the back control into view. Pages opened over this one are not
    // concerned.
    property bool sending: false
    // The scroll view that holds the page's content, when it has one.
    property Flickable scroller: null
    // Controls that only show something and change nothing a call carries (a link to a fee
    // table): usable while sending too.
    property list<Item> viewControls
    // The content area, inside the safe area.
    readonly property alias body: body
    default property alias content: body.data

    color: Theme.white

    // A field that holds the focus when the call starts gives it up (the button tapped keeps
    // it, and with it the keyboard), so that no typing reaches the field meanwhile. Once the
    // start of the call is over: the field's leaving may tell the page's state, which raised
    // this flag.
    onSendingChanged: if (sending) Qt.callLater(page.dropFieldFocus)
    function dropFieldFocus() {
        const focused = page.Window.activeFocusItem
        if (page.sending && focused && focused !== page && page.isDescendant(focused))
            page.clearFocus()
    }
    // Keys that would move the focus into a field go nowhere while sending; the back keys still
    // reach the shell.
    Keys.onPressed: event => {
        if (page.sending && event.key !== Qt.Key_Back && event.key !== Qt.Key_Escape)
            event.accepted = true
    }

    // Takes the keyboard focus away from whatever field holds it.
    function clearFocus() {
        page.forceActiveFocus()
    }

    Item {
        id: body
        objectName: "pageBody"
        anchors.fill: parent
        anchors.topMargin: EKycShell.platform.topInset
        anchors.bottomMargin: EKycShell.platform.bottomInset
        anchors.leftMargin: EKycShell.platform.leftInset
        anchors.rightMargin: EKycShell.platform.rightInset
    }

    // While sending, every press on the page goes nowhere, of the mouse or of any finger, the
    // first or one that taps while another rests on the screen, but those on the back control
    // and the view controls. A press still held from before the call started is cancelled as
    // it starts, so its control does not act when the finger lifts. Presses inside the scroller
    // are left to the barrier below.
    SendingBarrier {
        objectName: "sendingBarrier"
        anchors.fill: parent
        visible: page.sending
        openings: page.scroller ? page.usableControls.concat([page.scroller]) : page.usableControls
    }
    // The barrier over the scroller's view, as the scroller's own child: the scroller watches
    // the presses its children take, and takes over one that drags, so a finger still scrolls
    // the page, also one laid on a control before the call started; a press that stays put
    // goes nowhere.
    SendingBarrier {
        objectName: "scrollerSendingBarrier"
        parent: page.scroller ? page.scroller : page
        anchors.fill: parent
        z: 1
        visible: page.sending && !!page.scroller
        openings: page.usableControls
    }

    // The controls that stay usable while sending.
    readonly property var usableControls: {
        const usable = [page.backControl]
        for (let i = 0; i < page.viewControls.length; ++i)
            usable.push(page.viewControls[i])
        return usable.filter(control => !!control)
    }

    // Sees every press first and lets it through: a press that nothing under it takes (empty
    // space, a text) removes the focus; a button keeps it, so the customer taps "Tiếp tục"
    // with the keyboard still open, and a field takes it over.
    MouseArea {
        id: focusDismiss
        objectName: "focusDismiss"
        anchors.fill: parent
        z: 1000000
        onPressed: mouse => {
            mouse.accepted = false
            const focused = page.Window.activeFocusItem
            if (!focused || focused === page || !page.isDescendant(focused))
                return
            if (!ComponentRules.takesTap(page, Qt.point(mouse.x, mouse.y), focusDismiss))
                page.clearFocus()
        }
    }

    function isDescendant(item) {
        for (let p = item; p; p = p.parent) {
            if (p === page)
                return true
        }
        return false
    }
}
