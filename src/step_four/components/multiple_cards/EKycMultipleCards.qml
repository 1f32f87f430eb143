import QtQuick
import EKyc

// Several card products, one tile each; a tap chooses the product. The chosen tile is always
// the caller's selectedType, which the tap reports.
Column {
    id: root
    property var cards: []
    property string selectedType: ""
    signal cardTapped(string cardType)

    // The tile whose type the request holds; none when the request names no offered product.
    readonly property int selectedIndex: {
        for (let i = 0; i < cards.length; ++i)
            if (cards[i].cardType === selectedType)
                return i
        return -1
    }

    Repeater {
        model: root.cards
        delegate: Column {
            required property var modelData
            objectName: "cardTile_" + modelData.index
            width: root.width
            // The product's title wraps beside the radio, which stays by its first line.
            Row {
                width: parent.width
                Item { width: 16; height: 1 }
                Image {
                    objectName: "cardRadio"
                    y: Math.max(0, (cardName.firstLineHeight - height) / 2)
                    width: 14; height: 14
                    source: Theme.image(root.selectedIndex === modelData.index
                                        ? "assets/images/ic_radio_active.png" : "assets/images/ic_radio.png")
                }
                Item { width: 8; height: 1 }
                EKycMediumText {
                    id: cardName
                    objectName: "cardName"
                    readonly property real firstLineHeight: lineCount > 0 ? height / lineCount : height
                    width: parent.width - 16 - 14 - 8 - 16
                    text: modelData.cardName
                }
            }
            Item { width: 1; height: 16 }
            EKycCardDescription {
                width: parent.width
                blocks: modelData.blocks
                EKycCardPicture { anchors.horizontalCenter: parent.horizontalCenter; source: modelData.imageUrl }
                Item { width: 1; height: 32 }
            }
            Item { width: 1; height: 16 }
            TapHandler { onTapped: root.cardTapped(modelData.cardType) }
        }
    }
}
