import QtQuick
import EKyc

// A card product's picture from the service, 158 wide with rounded corners.
Item {
    property alias source: picture.source
    width: 158
    height: picture.status === Image.Ready ? picture.paintedHeight : 100
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.placeholderGrey
        visible: picture.status !== Image.Ready
    }
    Image {
        id: picture
        objectName: "cardPicture"
        width: parent.width
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        layer.enabled: true
        layer.smooth: true
    }
}
