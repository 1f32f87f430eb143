import QtQuick
import EKyc

// A card product's picture from the service, 158 wide, clipped to corners rounded 10. A grey
// placeholder of the same corners stands in while it loads; a picture that cannot load leaves
// the box empty.
Item {
    id: root
    property alias source: picture.source
    width: 158
    height: picture.status === Image.Ready && picture.implicitWidth > 0
            ? width * picture.implicitHeight / picture.implicitWidth : 100

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.placeholderGrey
        visible: picture.status === Image.Loading
    }
    // Only loads the picture; the canvas below draws it.
    Image {
        id: picture
        objectName: "cardPicture"
        visible: false
        asynchronous: true
        onStatusChanged: rounded.requestPaint()
    }
    // Painted into a picture so that the rounding is smooth and looks the same on every
    // renderer (a layer without a mask keeps square corners, and an empty one draws black).
    Canvas {
        id: rounded
        objectName: "cardPictureRounded"
        anchors.fill: parent
        visible: picture.status === Image.Ready
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (picture.status !== Image.Ready)
                return
            ctx.beginPath()
            ctx.roundedRect(0, 0, width, height, 10, 10)
            ctx.clip()
            ctx.drawImage(picture, 0, 0, width, height)
        }
    }
}
