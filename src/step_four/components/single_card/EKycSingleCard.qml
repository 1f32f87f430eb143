import QtQuick
import EKyc

// The only card product: its picture, its name and its description blocks.
Column {
    property var card: ({})
    EKycCardPicture { anchors.horizontalCenter: parent.horizontalCenter; source: card.imageUrl || "" }
    Item { width: 1; height: 16 }
    EKycMediumText { anchors.horizontalCenter: parent.horizontalCenter; text: card.cardName || "" }
    Item { width: 1; height: 16 }
    EKycCardDescription { width: parent.width; blocks: card.blocks || [] }
}
