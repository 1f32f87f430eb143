import QtQuick
import EKyc

// One labelled sample of a gallery page.
Column {
    property string caption: ""
    default property alias sample: holder.data
    width: parent ? parent.width : 390
    spacing: 6

    Text {
        x: 16
        width: parent.width - 32
        wrapMode: Text.Wrap
        text: parent.caption
        color: "#ff939393"
        font.pixelSize: 11
        font.italic: true
    }
    Item {
        id: holder
        width: parent.width
        height: childrenRect.height
    }
}
