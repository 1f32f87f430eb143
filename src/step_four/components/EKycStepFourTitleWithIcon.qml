import QtQuick
import EKyc

// A title row led by an icon: the common shape of the step-four title rows.
Row {
    id: root
    property string icon: ""
    property real iconWidth: 16
    property real iconHeight: 16
    property string title: ""
    property string subTitle: ""

    spacing: 8

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: root.iconWidth
        height: root.iconHeight
        source: Theme.image(root.icon)
        fillMode: Image.PreserveAspectFit
        smooth: false
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        EKycMediumText {
            objectName: "titleText"
            text: root.title
        }
        EKycMediumText {
            visible: root.subTitle.length > 0
            text: root.subTitle
            fontStyle: EKycMediumText.Italic
        }
    }
}
