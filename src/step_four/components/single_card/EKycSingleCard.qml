import QtQuick
import EKyc

// The only card product: its picture, its name and its description blocks.
Column {
    property var card: ({})
    EKycCardPicture { anchors.horizontalCenter: parent.horizontalCenter; source: card.imageUrl || "" }
    Item { width: 1; height: 16 }
    EKycMediumText {
        objectName: "cardName"
        x: 16
        width: parent.width - 32
        textAlign: Text.AlignHCenter
        text: card.cardName || ""
    }
    Item { width: 1; height: 16 }
    EKycCardDescription { width: parent.width; blocks: card.blocks || [] }
}
