import QtQuick
import EKyc

// A radio row: the radio image (active when selected) and the label. A tap anywhere on the
// row runs onTap; the caller changes selected.
Item {
    id: root
    property bool selected: false
    property string label: ""
    signal tap()

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(18, labelText.implicitHeight)

    Rectangle {
        anchors.fill: parent
        color: "#14000000"
        visible: tapArea.pressed
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 10
        Image {
            objectName: "radioImage"
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            sourceSize: Qt.size(36, 36)
            source: root.selected ? Theme.image("./assets/images/ic_radio_active.png")
                                  : Theme.image("./assets/images/ic_radio.png")
        }
        EKycMediumText {
            id: labelText
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.width - 28)
            text: root.label
            fontSize: 14
        }
    }

    EKycTapArea {
        id: tapArea
        objectName: "radioTapArea"
        anchors.fill: parent
        onClicked: root.tap()
    }
}
