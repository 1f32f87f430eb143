import QtQuick
import EKyc

// "Vui lòng chọn một loại thẻ": a card is wanted and several products are offered, none chosen.
// Only "Đồng ý" closes it.
Item {
    id: dialog
    objectName: "chooseCardDialog"
    property var entry: null
    property var pageState: null

    Rectangle { anchors.fill: parent; color: "#8a000000"; EKycTapArea { anchors.fill: parent } }
    Rectangle {
        anchors.centerIn: parent
        width: parent.width - 80
        height: column.height + 48
        radius: 4
        color: Theme.white
        Column {
            id: column
            x: 24; y: 24
            width: parent.width - 48
            spacing: 20
            Text { text: "Thông báo"; font.pixelSize: 20; font.weight: Font.Medium; color: "#de000000" }
            Flickable {
                width: parent.width
                height: Math.min(message.implicitHeight, 300)
                contentHeight: message.implicitHeight
                clip: true
                Text { id: message; width: parent.width; wrapMode: Text.Wrap; text: "Vui lòng chọn một loại thẻ"; font.pixelSize: 16; color: "#99000000" }
            }
            Text {
                objectName: "agreeButton"
                anchors.right: parent.right
                text: "Đồng ý"
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Theme.themeColor
                EKycTapArea { anchors.fill: parent; anchors.margins: -8; onClicked: EKycShell.navigator.remove(dialog.entry) }
            }
        }
    }
}
