import QtQuick
import QtQuick.Controls.Basic
import EKyc

// What an address picker looks like while its step loads: every box reads "Đang tải ..." and
// nothing reacts.
Column {
    id: root

    EKycPickerLabel {
        text: "Tỉnh/ Thành phố"
    }
    Item {
        width: 1
        height: 18
    }
    EKycPickerBox {
        width: root.width
        text: "Đang tải ..."
        enabled: false
    }
    Item {
        width: 1
        height: 16
    }
    Row {
        width: root.width
        spacing: 16
        Repeater {
            model: ["Quận huyện", "Phường xã"]
            delegate: Column {
                required property string modelData
                width: (root.width - 16) / 2
                EKycPickerLabel {
                    text: parent.modelData
                }
                Item {
                    width: 1
                    height: 18
                }
                EKycPickerBox {
                    width: parent.width
                    text: "Đang tải ..."
                    enabled: false
                }
            }
        }
    }
    Item {
        width: 1
        height: 16
    }
    EKycPickerLabel {
        text: "Địa chỉ chi tiết"
    }
    Item {
        width: 1
        height: 11
    }
    EKycInputField {
        width: root.width
        enabled: false
        hintText: "Đang tải..."
    }
}
