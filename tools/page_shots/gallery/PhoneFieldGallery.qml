import QtQuick
import EKyc

GalleryPage {
    title: "EKycEditTextPhoneNumber"

    GallerySection {
        caption: "empty"
        EKycEditTextPhoneNumber { x: 16; width: parent.width - 32 }
    }
    GallerySection {
        caption: "four digits"
        EKycEditTextPhoneNumber { x: 16; width: parent.width - 32; initialText: "0912" }
    }
    GallerySection {
        caption: "error above the counter"
        EKycEditTextPhoneNumber {
            x: 16; width: parent.width - 32
            initialText: "091234567"
            errorText: "Số điện thoại không hợp lệ"
        }
    }
}
