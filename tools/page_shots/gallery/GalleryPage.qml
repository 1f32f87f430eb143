import QtQuick
import EKyc

// A gallery page: a scrolling column of samples under a title.
EKycPage {
    id: page
    property string title: ""
    default property alias samples: column.data

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 32
        clip: true
        Column {
            id: column
            y: 16
            width: parent.width
            spacing: 18
            Text {
                x: 16
                width: parent.width - 32
                wrapMode: Text.Wrap
                text: page.title
                color: "#ff2b343d"
                font.pixelSize: 13
                font.bold: true
            }
        }
    }
}
