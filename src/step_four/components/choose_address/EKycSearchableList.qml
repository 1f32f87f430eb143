import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The list that a picker box opens: "Quay lại", a search field and the items that match what
// is typed; a tap on an item closes the page with it.
EKycPage {
    id: page
    objectName: "searchableListPage"

    Column {
        anchors.fill: parent

        Item {
            width: parent.width
            height: 40
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                Item {
                    width: 32
                    height: 32
                    Text {
                        anchors.centerIn: parent
                        text: "‹"
                        color: Theme.textDark
                        font.pixelSize: 28
                    }
                }
                EKycMediumText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Quay lại"
                }
            }
            EKycTapArea {
                objectName: "backRow"
                anchors.fill: parent
                onClicked: page.pageState.goBack()
            }
        }

        EKycInputField {
            id: search
            objectName: "searchField"
            x: 16
            width: parent.width - 32
            hintText: "Tìm kiếm"
            Component.onCompleted: background.radius = 12
            onTextEdited: page.pageState.search(text)
        }

        Item {
            width: 1
            height: 16
        }

        ListView {
            id: list
            objectName: "searchableList"
            width: parent.width
            height: parent.height - y
            clip: true
            model: page.pageState ? page.pageState.filteredItems : []
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                objectName: "searchableItem" + index
                width: list.width
                leftPadding: 16
                contentItem: EKycMediumText {
                    text: modelData.name
                    color: Theme.textDark
                }
                onClicked: page.pageState.choose(index)
            }
        }
    }
}
