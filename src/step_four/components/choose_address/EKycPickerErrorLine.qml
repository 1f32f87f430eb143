import QtQuick
import EKyc

// The error line under a picker box or field: "Vui lòng nhập trường này", or the same space
// left empty (blank) so that two boxes side by side stay aligned.
Column {
    property bool blank: false

    Item {
        width: 1
        height: 8
    }
    Text {
        objectName: "errorLine"
        text: parent.blank ? "" : "Vui lòng nhập trường này"
        color: Theme.error
        font.family: Theme.fontMedium
        font.pixelSize: 12
    }
}
