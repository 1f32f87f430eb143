import QtQuick
import EKyc

// The page header of the steps: five numbered circles (those up to currentStep in the theme
// colour), then the step's title with the back arrow at its left; the arrow runs onBack.
Item {
    id: root
    property int currentStep: 1
    signal back()
    // The back arrow, for the page that must keep it usable under the loading overlay.
    readonly property Item backControl: backArrow

    implicitWidth: EKycShell.platform.screenSize.width
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width

        Row {
            objectName: "stepRow"
            anchors.horizontalCenter: parent.horizontalCenter
            Repeater {
                model: 5
                delegate: Row {
                    id: item
                    required property int index
                    readonly property int step: index + 1
                    readonly property bool active: root.currentStep >= step
                    Rectangle {
                        objectName: "stepLine" + item.step
                        visible: item.step > 1
                        width: 28
                        height: 1
                        anchors.verticalCenter: parent.verticalCenter
                        color: item.active ? Theme.themeColor : Theme.stepLineInactive
                    }
                    Item {
                        visible: item.step > 1
                        width: 9
                        height: 1
                    }
                    Rectangle {
                        objectName: "stepCircle" + item.step
                        width: 22
                        height: 22
                        radius: 11
                        color: item.active ? Theme.themeColor : Theme.stepInactive
                        border.width: 1
                        border.color: color
                        Text {
                            anchors.centerIn: parent
                            text: item.step
                            color: Theme.white
                            font.pixelSize: 14
                        }
                    }
                    Item {
                        width: 9
                        height: 1
                    }
                }
            }
        }

        Item {
            width: 1
            height: 25
        }

        Item {
            id: band
            width: parent.width
            height: title.implicitHeight
            // The title keeps clear of the back arrow's tap area, and as far from the right
            // edge so that it stays centred; a title too long for that width wraps.
            readonly property real titleInset: backArrow.x + backArrow.width + 2

            Text {
                id: title
                objectName: "stepTitle"
                x: band.titleInset
                width: Math.max(0, band.width - 2 * band.titleInset)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: ComponentRules.stepTitle(root.currentStep)
                color: Theme.themeColor
                font.family: Theme.fontSemibold
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }

            EKycTapArea {
                id: backArrow
                objectName: "backButton"
                x: 16
                y: -2
                width: 24
                height: 24
                onClicked: root.back()
                Image {
                    anchors.fill: parent
                    source: Theme.image("./assets/images/ic_back.png")
                    sourceSize: Qt.size(48, 48)
                    fillMode: Image.PreserveAspectFit
                }
            }
        }
    }
}
