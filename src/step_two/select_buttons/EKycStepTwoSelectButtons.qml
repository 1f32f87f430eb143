import QtQuick
import EKyc

// One tab per length group of the offered numbers. A row wider than the page scrolls sideways.
Flickable {
    id: tabs
    property var buttons: []
    property int selectedId: 0
    signal tabTapped(var tab)

    height: tabRow.height
    contentWidth: tabRow.width
    contentHeight: tabRow.height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    clip: true

    Component.onCompleted: EKycStepTwoNotifier.printSelectButtons(buttons)

    Row {
        id: tabRow
        leftPadding: 37
        spacing: 16

        Repeater {
            model: tabs.buttons
            delegate: Loader {
                id: tab
                required property var modelData
                objectName: "tab_" + modelData.value
                visible: item !== null
                sourceComponent: modelData.id === tabs.selectedId ? chosenTab : otherTab

                Component {
                    id: chosenTab
                    EKycStepTwoSelectButtonAction {
                        text: tab.modelData.name
                        onTapped: tabs.tabTapped(tab.modelData)
                    }
                }
                Component {
                    id: otherTab
                    EKycStepTwoSelectButtonActionNoBg {
                        text: tab.modelData.name
                        onTapped: tabs.tabTapped(tab.modelData)
                    }
                }
            }
        }
        // Each tab is followed by 16 empty.
        Item { width: 0; height: 1; visible: tabs.buttons.length > 0 }
    }
}
