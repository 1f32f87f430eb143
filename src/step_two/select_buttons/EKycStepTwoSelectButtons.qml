import QtQuick
import EKyc

// One tab per length group of the offered numbers. Tabs that do not fit beside each other go on
// to further lines, each line starting 37 in like the first, so that every length shows whole
// and takes a plain tap; the page's rows below move down with the lines.
Item {
    id: tabs
    property var buttons: []
    property int selectedId: 0
    signal tabTapped(var tab)

    implicitHeight: tabFlow.height

    Component.onCompleted: EKycStepTwoNotifier.printSelectButtons(buttons)

    Flow {
        id: tabFlow
        width: tabs.width
        leftPadding: 37
        // Between the tabs of a line and between the lines.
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
    }
}
