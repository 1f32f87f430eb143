import QtQuick
import EKyc

// The module's root view: the page stack drawn entry by entry (pages, dialogs, sheets and
// toasts in stack order), with the global loading overlay above everything.
Item {
    id: root
    focus: true

    Keys.onBackPressed: event => { event.accepted = EKycShell.navigator.back() }
    Keys.onEscapePressed: event => { event.accepted = EKycShell.navigator.back() }

    Repeater {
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

    // While shown, no tap and no back action reaches the pages.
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
