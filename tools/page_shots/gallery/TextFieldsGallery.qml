import QtQuick
import EKyc

GalleryPage {
    title: "EKycEditText"

    GallerySection {
        caption: "title, hint and sub-title"
        EKycEditText {
            x: 16; width: parent.width - 32
            title: "Số CMND/CCCD"
            subTitle: "Nhập 9 hoặc 12 số trên CMND/CCCD"
            hintText: "Nhập số CMND/CCCD"
            maxLength: 12
            currentTextInputType: Theme.keyboardNumber
        }
    }
    GallerySection {
        caption: "error (the sub-title gives way)"
        EKycEditText {
            x: 16; width: parent.width - 32
            initialText: "12345"
            title: "Số CMND/CCCD"
            subTitle: "Nhập 9 hoặc 12 số trên CMND/CCCD"
            errorText: "Số CMND/CCCD không hợp lệ"
        }
    }
    GallerySection {
        caption: "disabled, no title"
        EKycEditText {
            x: 16; width: parent.width - 32
            initialText: "0912345678"
            enabled: false
        }
    }
    GallerySection {
        caption: "hint only"
        EKycEditText {
            x: 16; width: parent.width - 32
            hintText: "Nhập mã người giới thiệu"
            maxLength: 10
        }
    }
}
