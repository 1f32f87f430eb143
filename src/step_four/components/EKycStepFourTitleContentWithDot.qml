import QtQuick
import EKyc

// A label-and-value row: a bold dot, the label, " (*)" when required, then the value in bold.
Row {
    id: root
    property string title: ""
    property string content: ""
    property bool isRequired: false
    property bool hideDot: false

    EKycMediumText {
        visible: !root.hideDot
        text: "•"
        fontWeight: Font.Bold
    }
    Item {
        visible: !root.hideDot
        width: 8
        height: 1
    }
    EKycMediumText {
        objectName: "rowTitle"
        text: root.title
    }
    Text {
        visible: root.isRequired
        text: " (*)"
        color: "#fff44336"
        font.family: Theme.fontMedium
        font.pixelSize: 12
    }
    Item {
        width: 4
        height: 1
    }
    EKycMediumText {
        objectName: "rowContent"
        text: root.content
        fontWeight: Font.Bold
    }
}
