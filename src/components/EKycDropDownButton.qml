import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import EKyc

// A single-choice list in a grey rounded box. It shows items[selectedIndex] and reports the
// id of the item the user picks through changed(id); the caller moves selectedIndex.
// items: a list of EKycDropDownButtonModel (or plain objects with id, label and value).
Rectangle {
    id: root
    property var items: []
    property int selectedIndex: 0
    signal changed(var id)

    Layout.fillWidth: true
    implicitWidth: 200
    implicitHeight: Math.max(48, combo.implicitHeight)
    color: Theme.fieldFill
    border.width: 1
    border.color: Theme.fieldFill
    radius: 5

    readonly property var shownItem: items && selectedIndex >= 0 && selectedIndex < items.length
                                     ? items[selectedIndex] : null

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.preferredWidth: 16 }

        ComboBox {
            id: combo
            objectName: "dropDown"
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: root.items
            textRole: "label"
            currentIndex: root.selectedIndex
            displayText: root.shownItem ? root.shownItem.label : ""
            flat: true
            indicator: Item {}
            leftPadding: 0
            rightPadding: 0
            background: Item {}
            contentItem: Text {
                objectName: "dropDownValue"
                text: combo.displayText
                color: Theme.textDark
                font.family: Theme.fontMedium
                font.pixelSize: 14
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            delegate: ItemDelegate {
                id: entry
                required property var modelData
                required property int index
                objectName: "dropDownEntry" + index
                width: combo.popup.width
                highlighted: combo.highlightedIndex === index
                contentItem: Text {
                    width: EKycShell.platform.screenSize.width - 82
                    text: entry.modelData.label
                    color: Theme.textDark
                    font.family: Theme.fontMedium
                    font.pixelSize: 14
                    verticalAlignment: Text.AlignVCenter
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                }
            }
            popup.width: root.width
            popup.x: -16
            onActivated: index => {
                const item = root.items[index]
                // The shown value stays until the caller passes the new index.
                currentIndex = Qt.binding(() => root.selectedIndex)
                root.changed(item === undefined || item === null ? null : item.id)
            }
        }

        Image {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            source: Theme.image("assets/images/ic_arrow_down.png")
            sourceSize: Qt.size(28, 28)
        }

        Item { Layout.preferredWidth: 16 }
    }
}
