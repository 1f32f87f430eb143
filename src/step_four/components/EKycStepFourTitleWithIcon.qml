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
    // The title and its note take the row they stand in; on a narrow phone the note goes
    // under the title, and a title too long for the row wraps.
    Flow {
        readonly property real room: Math.max(0, (root.parent ? root.parent.width - root.x
                                                              : Infinity)
                                                 - root.iconWidth - root.spacing)
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(titleText.implicitWidth
                        + (subTitleText.visible ? subTitleText.implicitWidth : 0), room)
        EKycMediumText {
            id: titleText
            objectName: "titleText"
            width: Math.min(implicitWidth, parent.width)
            text: root.title
        }
        EKycMediumText {
            id: subTitleText
            width: Math.min(implicitWidth, parent.width)
            visible: root.subTitle.length > 0
            text: root.subTitle
            fontStyle: EKycMediumText.Italic
        }
    }
}
