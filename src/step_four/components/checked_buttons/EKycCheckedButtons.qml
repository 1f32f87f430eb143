import QtQuick
import EKyc

// A row of bordered choices (items: EKycCheckedButtonModel values). A tap shows the tapped
// choice at once and reports it through changed(model); selectedIndex -1, or any index that
// matches no item, shows nothing chosen.
Flow {
    id: root
    property var items: []
    property int selectedIndex: -1
    // The buttons are named buttonName + their index.
    property string buttonName: "checkedButton"
    signal changed(var model)

    // What the row shows: the caller's value until a tap, which the caller then confirms.
    property int shownIndex: selectedIndex
    onSelectedIndexChanged: shownIndex = selectedIndex

    Repeater {
        model: root.items
        delegate: EKycCheckedButton {
            required property var modelData
            required property int index
            objectName: root.buttonName + index
            model: modelData
            isChecked: index === root.shownIndex
            isLast: index === root.items.length - 1
            topGap: y > 0 ? 12 : 0
            onTap: m => {
                root.shownIndex = m.index
                root.changed(m)
            }
        }
    }
}
