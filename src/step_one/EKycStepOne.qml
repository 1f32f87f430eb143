import QtQuick
import QtQuick.Controls.Basic
import EKyc

// Step one: phone number and identity-card number, then "Tiếp tục". Everything it shows comes
// from EKycStepOneNotifier; every notification of that object re-creates both fields from its
// values, as a fresh build of the page would.
Rectangle {
    id: page
    objectName: "stepOnePage"
    property var entry: null
    property var pageState: null

    // True while the fields are being re-created, so that the old field's loss of focus is
    // not taken for the customer leaving it.
    property bool rebuilding: false

    color: "#FFFFFFFF"

    EKycStepOnePageState {
        id: logic
    }

    Component.onCompleted: logic.setUp()

    function rebuild() {
        rebuilding = true
        phoneLoader.active = false
        idLoader.active = false
        phoneLoader.active = true
        idLoader.active = true
        rebuilding = false
    }

    Connections {
        target: EKycStepOneNotifier
        function onChanged() { Qt.callLater(page.rebuild) }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: EKycShell.platform.topInset
        anchors.bottomMargin: EKycShell.platform.bottomInset
        contentHeight: Math.max(column.height, height)
        boundsBehavior: Flickable.StopAtBounds

        // A tap that no field or button takes closes the keyboard.
        MouseArea {
            objectName: "outsideArea"
            width: scroller.width
            height: scroller.contentHeight
            onClicked: page.forceActiveFocus()
        }

        Column {
            id: column
            width: scroller.width

            Item {
                objectName: "banner"
                width: parent.width
                height: 48
            }
            Item { width: 1; height: 9 }
            Item {
                objectName: "stepIndicator"
                width: parent.width
                height: 44
                Text {
                    objectName: "backArrow"
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "‹"
                    font.pixelSize: 28
                    color: EKycShell.themeColor
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        onClicked: logic.backPressed()
                    }
                }
            }
            Item { width: 1; height: 16 }
            Loader {
                id: phoneLoader
                x: 16
                width: parent.width - 32
                sourceComponent: phoneField
            }
            Item { width: 1; height: 16 }
            Loader {
                id: idLoader
                x: 16
                width: parent.width - 32
                sourceComponent: idField
            }
            Item { width: 1; height: 16 }
            Rectangle {
                id: submitButton
                objectName: "submitButton"
                readonly property bool isLoading: EKycStepOneNotifier.isLoading
                x: 16
                width: parent.width - 32
                height: 48
                radius: 8
                color: EKycShell.themeColor
                Text {
                    anchors.centerIn: parent
                    visible: !submitButton.isLoading
                    text: "Tiếp tục"
                    color: "#FFFFFFFF"
                    font.pixelSize: 16
                    font.bold: true
                }
                BusyIndicator {
                    objectName: "submitSpinner"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: submitButton.isLoading
                    running: visible
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (!submitButton.isLoading) EKycStepOneNotifier.onSubmit()
                }
            }
            Item { width: 1; height: 16 }
        }
    }

    Component {
        id: phoneField
        Column {
            spacing: 8
            property string shownError
            Component.onCompleted: shownError = EKycStepOneNotifier.phoneNumberError
            Text {
                text: "Nhập số điện thoại"
                font.pixelSize: 14
                color: "#FF6D767E"
            }
            TextField {
                objectName: "phoneField"
                width: parent.width
                Component.onCompleted: text = EKycStepOneNotifier.phoneNumber
                placeholderText: "09xx xxx xxx"
                maximumLength: 10
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                onTextEdited: EKycStepOneNotifier.setPhoneNumber(text)
                onActiveFocusChanged: {
                    if (!activeFocus && !page.rebuilding)
                        EKycStepOneNotifier.validatePhoneNumber()
                }
            }
            Text {
                objectName: "phoneError"
                visible: text !== ""
                text: parent.shownError
                font.pixelSize: 12
                color: "#FFE10700"
            }
        }
    }

    Component {
        id: idField
        Column {
            spacing: 8
            property string shownError
            Component.onCompleted: shownError = EKycStepOneNotifier.idNumberError
            Text {
                text: "Nhập số CMND / CCCD"
                font.pixelSize: 14
                color: "#FF6D767E"
            }
            TextField {
                objectName: "idField"
                width: parent.width
                Component.onCompleted: text = EKycStepOneNotifier.idNumber
                placeholderText: "187xxxxxxx"
                maximumLength: 12
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                onTextEdited: {
                    parent.shownError = ""
                    EKycStepOneNotifier.setIdNumber(text)
                }
            }
            Text {
                objectName: "idError"
                visible: text !== ""
                text: parent.shownError
                font.pixelSize: 12
                color: "#FFE10700"
            }
        }
    }
}
