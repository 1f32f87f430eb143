import QtQuick
import EKyc

// The standard text. Screens give all five of text, fontSize, fontWeight, fontStyle and
// textAlign; the common set is 14, Font.Normal, normal, start. Much of what it shows is the
// service's or the customer's, so it is drawn as the characters it holds, never as markup.
Text {
    enum FontStyle { Normal, Italic }

    property real fontSize: 14
    property int fontWeight: Font.Normal
    property int fontStyle: EKycMediumText.Normal
    property int textAlign: Text.AlignLeft

    color: Theme.textMedium
    font.family: Theme.fontMedium
    font.pixelSize: fontSize
    font.weight: fontWeight
    font.italic: fontStyle === EKycMediumText.Italic
    horizontalAlignment: textAlign
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
}
