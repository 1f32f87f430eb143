import QtQuick
import EKyc

// The module's root view: the page stack drawn entry by entry (pages, dialogs, sheets and
// toasts in stack order), with the global loading overlay above everything.
Item {
    id: root
    focus: true

    Keys.onBackPressed: event => { event.accepted = EKycShell.navigator.back() }
    Keys.onEscapePressed: event => { event.accepted = EKycShell.navigator.back() }

    // The system back action reaches the root only through the focused item: when the item
    // that held the focus left with its page, the root takes it back.
    function keepFocus() {
        const focused = root.Window.activeFocusItem
        for (let item = focused; item; item = item.parent) {
            if (item === root)
                return
        }
        root.forceActiveFocus()
    }
    Connections {
        target: EKycShell.navigator
        function onStackChanged() { Qt.callLater(root.keepFocus) }
    }

    Repeater {
        id: entries
        model: EKycShell.navigator
        delegate: Loader {
            id: entryLoader
            required property var entry
            required property int index
            anchors.fill: parent
            z: index
            visible: index >= EKycShell.navigator.firstVisibleIndex
            Component.onCompleted: {
                const initial = Object.assign({}, entry.properties)
                initial.entry = entry
                initial.pageState = entry.state
                setSource(entry.component, initial)
            }
            onStatusChanged: if (status === Loader.Error) console.warn("cannot draw", entry.component)
        }
    }

    // The back control of the entry drawn on top, if it is a page that has one.
    function topBackControl() {
        const drawn = entries.count > 0 ? entries.itemAt(entries.count - 1) : null
        const page = drawn ? drawn.item : null
        return page && page.backControl ? page.backControl : null
    }

    // While shown, no tap and no back action reaches the pages; a page that waits for its data
    // can still be left through its back control.
    Rectangle {
        objectName: "loadingOverlay"
        anchors.fill: parent
        z: 100000
        visible: EKycShell.loadingOverlay.visible
        color: Theme.overlayBarrier
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            preventStealing: true
            onWheel: wheel => wheel.accepted = true
            onPressed: mouse => {
                if (!EKycShell.loadingOverlay.leavable)
                    return
                const back = root.topBackControl()
                if (back && back.visible && back.contains(back.mapFromItem(root, mouse.x, mouse.y)))
                    mouse.accepted = false
            }
        }
        EKycSpinner {
            objectName: "loadingIndicator"
            anchors.centerIn: parent
            width: 36
            height: 36
            strokeWidth: 4
            arcColor: Theme.overlayIndicator
            trackColor: Theme.transparent
        }
    }
}
