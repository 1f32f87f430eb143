import QtQuick
import EKyc

// What the service read from one side of the card, with "Chụp lại" and "Tiếp tục".
EKycPage {
    id: page
    property var image
    property string name: ""
    property string pid: ""
    property string dob: ""
    property string issueDate: ""
    property string doe: ""
    property string issueLoc: ""
    property string type: ""

    readonly property bool front: pageState === null || pageState.front
    // The back of an old card carries no expiry date.
    readonly property bool showsExpiry: front || type !== "old_back"

    readonly property color cardFill: "#fff6f6f6"
    readonly property color cardLine: "#fff3f3f3"

    component Gap: Item { width: 1; height: 16 }
    component Separator: Rectangle { width: parent.width; height: 1; color: page.cardLine }

    // The service's texts may be long and the phone short: what stands above the buttons
    // scrolls, and the buttons stay on the screen.
    Flickable {
        id: scroller
        objectName: "reviewScroll"
        anchors.top: parent.top
        anchors.bottom: buttonRow.top
        width: parent.width
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: scroller.width

            Item { width: 1; height: 47 }
            EKycMediumText {
                objectName: "title"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width - 32)
                text: page.front ? "Xác nhận thông tin mặt trước CMND/ CCCD"
                                 : "Xác nhận thông tin mặt sau CMND/ CCCD"
                fontSize: 16
                fontWeight: Font.DemiBold
                fontStyle: EKycMediumText.Normal
                textAlign: Text.AlignLeft
            }
            Gap {}
            EKycImageView {
                objectName: "cardImage"
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.width - 116
                height: 160
                fit: true
                radius: 8
                antialiasing: true
                image: page.image
            }
            Gap {}
            Rectangle {
                objectName: "valuesCard"
                x: 16
                width: parent.width - 32
                height: rows.height
                color: page.cardFill
                border.color: page.cardFill
                border.width: 1
                radius: 14

                Column {
                    id: rows
                    width: parent.width

                    Gap {}
                    EKycLabelInfo {
                        objectName: "row0"
                        x: 16
                        maxWidth: rows.width - 32
                        label: page.front ? "Họ và tên" : "Ngày cấp"
                        value: page.front ? page.name : page.issueDate
                        valueColor: Theme.textDark
                    }
                    Gap {}
                    Separator {}
                    Gap { visible: page.showsExpiry }
                    EKycLabelInfo {
                        objectName: "row1"
                        x: 16
                        maxWidth: rows.width - 32
                        visible: page.showsExpiry
                        label: page.front ? "Số CMND/ CCCD" : "Ngày hết hạn"
                        value: page.front ? page.pid : page.doe
                        valueColor: Theme.textDark
                    }
                    Gap {}
                    Separator {}
                    Gap {}
                    Loader {
                        objectName: "row2"
                        visible: item !== null
                        x: 16
                        // A long place of issue wraps inside a fixed width.
                        sourceComponent: page.front ? birthRow : issueLocRow
                    }
                    Gap {}
                }
            }
            Gap {}
            EKycMediumText {
                objectName: "note"
                x: 16
                width: parent.width - 32
                text: "Vui lòng xác nhận để đảm bảo thông tin chính xác"
                fontSize: 14
                fontWeight: Font.Normal
                fontStyle: EKycMediumText.Italic
                textAlign: Text.AlignLeft
            }
            Gap {}
        }
    }

    // The rest of the screen below the content, and at least the buttons with 16 above and
    // below them.
    Item {
        id: buttonRow
        objectName: "buttonRow"
        anchors.bottom: parent.bottom
        width: parent.width
        height: Math.max(16 + 48 + 16, parent.height - column.height)

        readonly property real buttonWidth: (width - 16 - 20 - 16) / 2

        EKycButtonActionNoBg {
            objectName: "retakeButton"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.buttonWidth
            height: 48
            text: "Chụp lại"
            onPressed: page.pageState.retake()
        }
        EKycButtonAction {
            objectName: "continueButton"
            x: 16 + parent.buttonWidth + 20
            anchors.verticalCenter: parent.verticalCenter
            width: parent.buttonWidth
            height: 48
            text: "Tiếp tục"
            enabled: true
            isLoading: false
            onPressed: page.pageState.proceed()
        }
    }

    Component {
        id: birthRow
        EKycLabelInfo {
            maxWidth: rows.width - 32
            label: "Ngày sinh"
            value: page.dob
            valueColor: Theme.textDark
        }
    }
    Component {
        id: issueLocRow
        EKycLabelInfoCMND {
            label: "Nơi cấp"
            value: page.issueLoc
            valueColor: Theme.textDark
        }
    }
}
