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
    // The content area, inside the safe area.
    readonly property alias body: body
    default property alias content: body.data

    color: Theme.white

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
