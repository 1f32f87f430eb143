import QtQuick
import EKyc

// A load of the page failed: the reason and a way to try again. Hidden while text is empty.
Column {
    id: root
    property string text: ""
    signal retry()

    objectName: "loadFailure"
    visible: text !== ""
    spacing: 8

    EKycMediumText {
        width: root.width
        text: root.text
        color: Theme.error
    }
    EKycButtonAction {
        objectName: "retryButton"
        width: root.width
        text: "Thử lại"
        onPressed: root.retry()
    }
    Item { width: 1; height: 16 }
}
