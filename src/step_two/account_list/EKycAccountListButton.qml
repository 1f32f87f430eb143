import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The "Chọn" button of one offered number: a spinner while its choice runs.
Item {
    id: button
    property string text: "Chọn"
    property bool enabled: true
    property bool loading: false
    signal action()

    implicitWidth: loading ? 22 : face.implicitWidth
    implicitHeight: loading ? 22 : face.implicitHeight

    EKycSpinner {
        objectName: "accountButtonSpinner"
        anchors.centerIn: parent
        visible: button.loading
    }

    Button {
        id: face
        objectName: "accountButton"
        anchors.centerIn: parent
        visible: !button.loading
        leftPadding: 2
        rightPadding: 2
        topPadding: 8
        bottomPadding: 8
        onClicked: if (button.enabled) button.action()

        contentItem: Text {
            text: button.text
            color: Theme.white
            font.family: Theme.fontMedium
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            implicitWidth: 64
            radius: 12
            color: button.enabled ? Theme.themeColor : Theme.disabledButton
        }
    }
}
