import QtQuick
import QtQuick.Layouts
import EKyc

GalleryPage {
    id: galleryPage
    // The error line shown under the drop-down.
    property string choiceError: ""
    title: "EKycDropDownButton, EKycRadio"

    GallerySection {
        caption: "drop-down, second item chosen"
        RowLayout {
            x: 16; width: parent.width - 32
            EKycDropDownButton {
                items: [
                    { id: 0, label: "7-9 ký tự", value: "7-9" },
                    { id: 1, label: "10- 12 ký tự", value: "10-12" },
                    { id: 2, label: "Mục đích sử dụng khác", value: "OTHER" }
                ]
                selectedIndex: 1
            }
        }
    }
    GallerySection {
        caption: "error line under a choice"
        visible: galleryPage.choiceError.length > 0
        EKycErrorLine { x: 16; width: parent.width - 32; text: galleryPage.choiceError }
    }
    GallerySection {
        caption: "radio, selected and not"
        Column {
            x: 16; width: parent.width - 32
            spacing: 16
            EKycRadio { width: parent.width; selected: true; label: "Tôi muốn chọn số điện thoại làm số tài khoản" }
            EKycRadio { width: parent.width; selected: false; label: "Chọn đuôi số tài khoản mong muốn" }
        }
    }
}
