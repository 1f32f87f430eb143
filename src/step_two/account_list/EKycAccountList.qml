import QtQuick
import EKyc

// The offered numbers of the chosen length tab, each with its fee and a "Chọn" button.
Item {
    id: list
    // The box is as wide as the screen minus 36, whatever room its row leaves.
    property real screenWidth: width

    readonly property var accounts: EKycStepTwoNotifier.accountList
    readonly property int shownLength: EKycStepTwoNotifier.currentSelectedAccountLength
    readonly property bool choosing: EKycStepTwoNotifier.selectingAccountNumber !== ""
    // No number can be chosen while any call that moves the step on runs (the decline too).
    readonly property bool available: !EKycStepTwoNotifier.isChoosing
    // The last row shown closes the box: its bottom corners follow the outline's curve.
    readonly property int lastShownIndex: {
        for (let i = accounts.length - 1; i >= 0; --i) {
            if (accounts[i].accountLength === shownLength)
                return i
        }
        return -1
    }

    // The numbers' column holds the longest number shown with its icon, the fees' column the
    // widest amount shown (its digits, which never break) or word. On a narrow phone the
    // choice column gives up room for them, down to its button's width; the numbers come first,
    // and an amount of absurd length then wraps anywhere in the room left.
    readonly property real numberNeed: 14 + 10 + longestNumber.advanceWidth + 8
    readonly property real feeNeed:
        Math.min(widestFeeWord() + 8, Math.max(48, box.width - 2 - 72 - numberNeed))
    readonly property real choiceColumnWidth:
        Math.max(72, Math.min(97, box.width - 2 - numberNeed - Math.max(48, feeNeed)))
    readonly property real freeWidth: box.width - 2 - choiceColumnWidth
    readonly property real numberColumnWidth:
        Math.min(Math.max(freeWidth / 2, numberNeed), freeWidth - Math.max(48, feeNeed))
    readonly property real feeColumnWidth: freeWidth - numberColumnWidth

    // The widest piece of a fee or list price shown that a line may not break: an amount's
    // digits, or a word.
    function widestFeeWord() {
        let widest = 0
        for (const account of accounts) {
            if (account.accountLength !== shownLength)
                continue
            for (const text of [account.feeText, account.feeOrigionalText]) {
                for (const word of String(text).split(/[ \n\u2028]/))
                    widest = Math.max(widest, feeMetrics.advanceWidth(word))
            }
        }
        return widest
    }
    FontMetrics {
        id: feeMetrics
        font.family: Theme.fontMedium
        font.pixelSize: 10
        font.weight: Font.DemiBold
    }

    TextMetrics {
        id: longestNumber
        font.family: Theme.fontMedium
        font.pixelSize: 12
        font.weight: Font.DemiBold
        text: {
            let longest = ""
            for (const account of list.accounts) {
                if (account.accountLength === list.shownLength
                        && account.accountNumber.length > longest.length)
                    longest = account.accountNumber
            }
            return longest
        }
    }

    implicitHeight: accounts.length === 0 ? 0 : box.height

    Rectangle {
        id: box
        objectName: "accountListBox"
        visible: list.accounts.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: list.screenWidth - 36
        height: rows.height + 2
        color: Theme.white
        border.color: Theme.outlineGrey
        border.width: 1
        radius: 16

        Column {
            id: rows
            x: 1
            y: 1
            width: parent.width - 2

            // Header: top corners rounded.
            Item {
                width: parent.width
                height: 46
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: "#fff5f6f7"
                    border.color: Theme.white
                    border.width: 1
                }
                Rectangle {
                    width: parent.width
                    height: parent.height / 2
                    anchors.bottom: parent.bottom
                    color: "#fff5f6f7"
                }
                Row {
                    anchors.fill: parent
                    Repeater {
                        model: ["Số tài khoản", "Phí đăng ký", "Lựa chọn"]
                        delegate: Text {
                            required property string modelData
                            required property int index
                            width: index === 2 ? list.choiceColumnWidth
                                   : index === 0 ? list.numberColumnWidth : list.feeColumnWidth
                            height: parent.height
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            wrapMode: Text.Wrap
                            text: modelData
                            color: Theme.outlineGrey
                            font.family: Theme.fontMedium
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }

            Repeater {
                model: list.accounts
                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    readonly property bool chosen: list.choosing
                        && EKycStepTwoNotifier.selectingAccountNumber === modelData.accountNumber

                    objectName: "accountRow_" + modelData.accountNumber
                    visible: modelData.accountLength === list.shownLength
                    width: rows.width
                    // 73, or taller when a fee or a number takes more lines.
                    height: visible ? Math.max(73, fees.height + 16, number.height + 16) : 0

                    // Square corners would paint over the outline's rounded bottom corners,
                    // so the last row is rounded inside the outline's curve; the rounded top
                    // corners of its fill are hidden under the square ones of a second fill.
                    Rectangle {
                        objectName: "accountRowFill"
                        anchors.fill: parent
                        radius: row.index === list.lastShownIndex ? 15 : 0
                        color: Theme.white
                        border.color: Theme.white
                        border.width: 1
                    }
                    Rectangle {
                        width: parent.width
                        height: parent.height / 2
                        visible: row.index === list.lastShownIndex
                        color: Theme.white
                    }

                    Row {
                        anchors.fill: parent

                        Item {
                            width: list.numberColumnWidth
                            height: parent.height
                            Row {
                                id: number
                                anchors.centerIn: parent
                                spacing: 10
                                Image {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 14
                                    height: 18
                                    source: Theme.image("assets/images/ic_account.png")
                                }
                                Text {
                                    objectName: "accountNumberText"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(longestNumber.advanceWidth + 1,
                                                    list.numberColumnWidth - 8 - 14 - 10)
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.WrapAnywhere
                                    text: row.modelData.accountNumber
                                    textFormat: Text.PlainText
                                    color: Theme.textDark
                                    font.family: Theme.fontMedium
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                        Item {
                            width: list.feeColumnWidth
                            height: parent.height
                            Column {
                                id: fees
                                anchors.centerIn: parent
                                spacing: 4
                                Text {
                                    objectName: "feeText"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: Math.min(implicitWidth, list.feeColumnWidth - 8)
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.Wrap
                                    text: row.modelData.feeText
                                    textFormat: Text.PlainText
                                    color: Theme.textDark
                                    font.family: Theme.fontMedium
                                    font.pixelSize: 10
                                    font.weight: Font.Normal
                                }
                                Text {
                                    objectName: "listPriceText"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: Math.min(implicitWidth, list.feeColumnWidth - 8)
                                    horizontalAlignment: Text.AlignHCenter
                                    wrapMode: Text.Wrap
                                    text: row.modelData.feeOrigionalText
                                    textFormat: Text.PlainText
                                    color: Theme.textMedium
                                    font.family: Theme.fontMedium
                                    font.pixelSize: 10
                                    font.weight: Font.DemiBold
                                    font.strikeout: true
                                }
                            }
                        }
                        Item {
                            width: list.choiceColumnWidth
                            height: parent.height
                            EKycAccountListButton {
                                anchors.centerIn: parent
                                enabled: list.available
                                loading: row.chosen
                                onAction: EKycStepTwoNotifier.select(row.index)
                            }
                        }
                    }
                }
            }
        }
    }
}
