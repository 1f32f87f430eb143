import QtQuick
import EKyc

// The module's root view: the page stack drawn entry by entry (pages, dialogs, sheets and
// toasts in stack order), with the global loading overlay above everything.
Item {
    id: root
    objectName: "ekycRoot"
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

    // The stack as drawn: entries coming and going play the platform's standard transition
    // (a slide on iOS, a zoom on Android, a fade for dialogs) while the navigator itself has
    // changed at once. What the stack holds is drawn live; a page under an opening one and a
    // page on its way out are drawn as pictures of themselves, so no tap, key or search
    // reaches them.
    readonly property var stage: EKycShell.navigator.stage
    // No page is moving: what is on the screen is what the stack holds.
    readonly property bool settled: stage.settled

    clip: true
    Component.onCompleted: stage.attach()
    Component.onDestruction: stage.detach()

    Repeater {
        id: entries
        model: root.stage
        delegate: Item {
            id: slot
            required property var entry
            required property int index
            required property string transition
            required property int duration
            required property bool entering
            required property bool leaving
            required property bool stacked
            readonly property bool live: stacked && index >= root.stage.firstLiveIndex
            readonly property bool pictured: !live && index >= root.stage.firstVisibleIndex
            readonly property Item page: entryLoader.item
            // Where the transition starts an opening and ends a closing.
            readonly property real awayX: transition === "slide" ? root.width : 0
            readonly property real awayY: transition === "slideUp" ? root.height : 0
            readonly property real awayScale: transition === "zoom" ? 0.85 : 1
            readonly property real awayOpacity: transition === "zoom" || transition === "fade" ? 0 : 1

            width: root.width
            height: root.height
            z: index
            visible: live || pictured

            Loader {
                id: entryLoader
                anchors.fill: parent
                visible: slot.live
                // A page drawn only as a picture keeps neither taps nor the keyboard focus.
                enabled: slot.live
                Component.onCompleted: {
                    const initial = Object.assign({}, slot.entry.properties)
                    initial.entry = slot.entry
                    initial.pageState = slot.entry.state
                    setSource(slot.entry.component, initial)
                    if (slot.entering)
                        opening.start()
                }
                onStatusChanged: if (status === Loader.Error) console.warn("cannot draw", slot.entry.component)
            }
            ShaderEffectSource {
                anchors.fill: parent
                visible: slot.pictured
                sourceItem: slot.pictured ? entryLoader : null
                live: slot.pictured
            }

            onLeavingChanged: if (leaving) {
                opening.stop()
                closing.start()
            }

            // The edge of a sliding page casts a soft shadow on the page below it.
            Rectangle {
                x: -width
                width: 12
                height: parent.height
                visible: slot.transition === "slide" && slot.x > 0
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#00000000" }
                    GradientStop { position: 1; color: "#22000000" }
                }
            }

            ParallelAnimation {
                id: opening
                NumberAnimation { target: slot; property: "x"; from: slot.awayX; to: 0; duration: slot.duration; easing.type: Easing.OutCubic }
                NumberAnimation { target: slot; property: "y"; from: slot.awayY; to: 0; duration: slot.duration; easing.type: Easing.OutCubic }
                NumberAnimation { target: slot; property: "scale"; from: slot.awayScale; to: 1; duration: slot.duration; easing.type: Easing.OutCubic }
                NumberAnimation { target: slot; property: "opacity"; from: slot.awayOpacity; to: 1; duration: slot.duration; easing.type: Easing.OutQuad }
                onFinished: root.stage.entered(slot.entry)
            }
            ParallelAnimation {
                id: closing
                NumberAnimation { target: slot; property: "x"; to: slot.awayX; duration: slot.duration; easing.type: Easing.OutCubic }
                NumberAnimation { target: slot; property: "y"; to: slot.awayY; duration: slot.duration; easing.type: Easing.OutCubic }
                NumberAnimation { target: slot; property: "scale"; to: slot.awayScale; duration: slot.duration; easing.type: Easing.OutCubic }
                NumberAnimation { target: slot; property: "opacity"; to: slot.awayOpacity; duration: slot.duration; easing.type: Easing.OutQuad }
                onFinished: root.stage.left(slot.entry)
            }
        }
    }

    // The back control of the entry drawn on top, if it is a page that has one.
    function topBackControl() {
        for (let i = entries.count - 1; i >= 0; --i) {
            const slot = entries.itemAt(i)
            if (slot && slot.live)
                return slot.page && slot.page.backControl ? slot.page.backControl : null
        }
        return null
    }

    // While shown, no tap and no back action reaches the pages; a page that waits for its data
    // can still be left through its back control.
    Rectangle {
        objectName: "loadingOverlay"
        anchors.fill: parent
        z: 100000
        visible: EKycShell.loadingOverlay.visible
        color: Theme.overlayBarrier
        // Every press, of the mouse or of any finger, the first or one that taps while another
        // rests on the screen, but one on the back control of a page that may be left. A press
        // held on a page's control from before the overlay showed is cancelled as it shows.
        SendingBarrier {
            objectName: "overlayBarrier"
            anchors.fill: parent
            covered: root
            openings: {
                // Read again as the stack and its drawing change: the page that showed the
                // overlay may not be drawn yet when it does.
                root.stage.settled
                entries.count
                const back = EKycShell.loadingOverlay.leavable ? root.topBackControl() : null
                return back ? [back] : []
            }
        }
        // Wheels and hovering stop here too; presses go on to the barrier.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
        EKycSpinner {
            objectName: "loadingIndicator"
            anchors.centerIn: parent
            width: 36
            height: 36
            strokeWidth: 4
            arcColor: Theme.themeColor
            trackColor: Theme.transparent
        }
    }
}
