pragma Singleton
import QtQuick
import EKyc

// The colours, sizes and font families every view draws with. Colours are #AARRGGBB.
QtObject {
    // The host's theme colour: active buttons, links, titles and the step indicator.
    readonly property color themeColor: EKycShell.themeColor

    readonly property color white: "#ffffffff"
    readonly property color transparent: "#00000000"
    // The standard text (EKycMediumText).
    readonly property color textMedium: "#ff6d767e"
    // Field texts, values and the sub-title and counter lines.
    readonly property color textDark: "#ff2b343d"
    // Hints and labels.
    readonly property color hint: "#ffa7adb2"
    // The error line and the outline of a field in error.
    readonly property color error: "#ffe10700"
    readonly property color fieldFill: "#ffe7e6e6"
    readonly property color outlineGrey: "#ffc4c4c4"
    readonly property color disabledButton: "#4cc4c4c4"
    readonly property color secondaryButton: "#ccffffff"
    readonly property color spinnerArc: "#ff939393"
    readonly property color stepInactive: "#ffd0d0d0"
    readonly property color stepLineInactive: "#ffa7adb2"
    readonly property color separator: "#ffdfe2e3"
    readonly property color placeholderGrey: "#ffe0e0e0"
    readonly property var shimmerColors: ["#ffe9e9f2", "#fff1f1f1", "#ffeef5f5"]
    readonly property var shimmerStops: [0.1, 0.2, 0.3]
    readonly property color toastNormal: "#b2000000"
    readonly property color toastError: "#b2e10700"
    readonly property color overlayBarrier: "#66000000"

    // Families registered at start-up (see ComponentRules).
    readonly property string fontMedium: ComponentRules.fontMedium
    readonly property string fontSemibold: ComponentRules.fontSemibold
    readonly property string fontBold: ComponentRules.fontBold

    // Keyboards of the text fields.
    readonly property int keyboardText: Qt.ImhNone
    readonly property int keyboardNumber: Qt.ImhDigitsOnly

    readonly property real pagePadding: 16
    readonly property real fieldRadius: 8
    readonly property real buttonRadius: 8
    readonly property real gap: 8

    // The height of a grey choice box (a drop-down, a picker) around the text of its chosen
    // value, which wraps rather than being cut: two lines fill the 48; more keep 8 above and
    // below.
    function choiceBoxHeight(text) {
        return Math.max(48, text.implicitHeight + (text.lineCount > 2 ? 16 : 8))
    }

    // An image asset by the name the pages use, with or without a leading "./":
    // image("./assets/images/ic_back.png") == image("assets/images/ic_back.png").
    function image(name) {
        let path = String(name)
        while (path.startsWith("./"))
            path = path.substring(2)
        return "qrc:/EKyc/" + path
    }
}
