import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// A single-choice list in a grey rounded box. It shows items[selectedIndex] and reports the
// id of the item the user picks through changed(id); the caller moves selectedIndex.
// items: a list of EKycDropDownButtonModel (or plain objects with id, label and value).
// A box that is not enabled does not open its list.
Rectangle {
    id: root
    property var items: []
    property int selectedIndex: 0
    signal changed(var id)

    // The open list is drawn above every page, not inside its own: it closes as soon as its box
    // is no longer live on the screen (anything opened over its page, a toast included, its
    // page drawn as a picture while it leaves, or the box hidden or disabled), so that it never
    // hides what came over the page nor is seen over the next page, and no pick on it goes to a
    // page the customer cannot see. It closes too when its page starts sending: the page's
    // barrier does not cover the list, and a pick then would change what the call carries.
    readonly property bool live: visible && enabled && pageOnTop && !pageSending
    onLiveChanged: if (!live) list.close()

    // The page frame the box stands on (it holds the page's stack entry); none outside a page.
    readonly property var pageFrame: {
        for (let item = root.parent; item; item = item.parent) {
            if (item.entry !== undefined)
                return item
        }
        return null
    }
    readonly property var pageEntry: pageFrame ? pageFrame.entry : null
    readonly property bool pageSending: !!pageFrame && pageFrame.sending === true
    readonly property bool pageOnTop: !pageEntry || EKycShell.navigator.top === pageEntry

    readonly property var shownItem: items && selectedIndex >= 0 && selectedIndex < items.length
                                     ? items[selectedIndex] : null

    Layout.fillWidth: true
    implicitWidth: 200
    // The chosen value reads whole: it wraps, and a long one makes the box taller.
    implicitHeight: Theme.choiceBoxHeight(valueText)
    color: Theme.fieldFill
    border.width: 1
    border.color: Theme.fieldFill
    radius: 5

    Text {
        id: valueText
        objectName: "dropDownValue"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: arrow.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.shownItem ? root.shownItem.label : ""
        textFormat: Text.PlainText
        color: Theme.textDark
        font.family: Theme.fontMedium
        font.pixelSize: 14
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
    }

    Image {
        id: arrow
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: Theme.image("assets/images/ic_arrow_down.png")
        sourceSize: Qt.size(28, 28)
    }

    EKycTapArea {
        objectName: "dropDown"
        anchors.fill: parent
        onClicked: {
            if (!root.live)
                return
            list.place()
            list.open()
        }
    }

    Popup {
        id: list
        objectName: "dropDownList"
        // Kept this far from the screen's edges.
        readonly property real edge: 8
        // Room around the list for the shadow it casts on the page: the open list is raised
        // above the page as the platform's menus are, so that it does not read as part of it.
        readonly property real shadow: 8
        property bool opensUp: false
        // The height the list may take on the side where it opens.
        property real room: 0
        x: -shadow
        y: opensUp ? shadow - height : root.height - shadow
        width: root.width + 2 * shadow
        // Follows the entries as they are laid out: a long label makes its entry taller.
        height: Math.max(0, Math.min(entries.contentHeight, 320, room)) + 2 * shadow
        padding: shadow
        margins: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        // Below the box when the whole list fits there, otherwise on the side with more room
        // (near the bottom of the screen the list moves up rather than leave entries out of
        // reach), scrolling when the list is taller than that room.
        function place() {
            const screenHeight = root.Window.height > 0 ? root.Window.height
                                                        : EKycShell.platform.screenSize.height
            const top = root.mapToItem(null, 0, 0).y
            const below = screenHeight - top - root.height - edge
            const above = top - edge
            const wanted = Math.min(entries.contentHeight, 320)
            opensUp = wanted > below && above > below
            room = opensUp ? above : below
        }

        background: Item {
            // Layers that grow and fade outwards, a little lower than the list: a soft shadow
            // that every renderer draws alike.
            Repeater {
                model: 6
                delegate: Rectangle {
                    required property int index
                    x: list.shadow - index
                    y: list.shadow - index + 2
                    width: parent.width - 2 * x
                    height: parent.height - 2 * list.shadow + 2 * index
                    radius: 5 + index
                    color: Qt.rgba(0, 0, 0, 0.03)
                }
            }
            Rectangle {
                objectName: "dropDownListBox"
                x: list.shadow
                y: list.shadow
                width: parent.width - 2 * list.shadow
                height: parent.height - 2 * list.shadow
                color: Theme.white
                radius: 5
                border.width: 1
                border.color: Theme.fieldFill
            }
        }

        contentItem: ListView {
            id: entries
            implicitHeight: Math.min(contentHeight, 320)
            clip: true
            model: root.items
            boundsBehavior: Flickable.StopAtBounds
            delegate: ItemDelegate {
                id: entry
                required property var modelData
                required property int index
                objectName: "dropDownEntry" + index
                width: ListView.view.width
                highlighted: index === root.selectedIndex
                // An entry shows its whole label, on more lines when it is long, in a box of
                // the screen's width less 82.
                contentItem: Item {
                    implicitHeight: label.implicitHeight
                    Text {
                        id: label
                        objectName: "dropDownEntryText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(parent.width, EKycShell.platform.screenSize.width - 82)
                        text: entry.modelData.label
                        textFormat: Text.PlainText
                        color: Theme.textDark
                        font.family: Theme.fontMedium
                        font.pixelSize: 14
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                    }
                }
                // The shown value stays until the caller passes the new index. A finger that
                // rested on the entry as the list closed picks nothing when it lifts.
                onClicked: {
                    if (!root.live)
                        return
                    const id = entry.modelData === undefined || entry.modelData === null
                             ? null : entry.modelData.id
                    list.close()
                    root.changed(id)
                }
            }
        }
    }
}
