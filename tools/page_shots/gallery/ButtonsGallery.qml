import QtQuick
import EKyc

GalleryPage {
    title: "EKycButtonAction, EKycButtonActionNoBg"

    GallerySection {
        caption: "enabled"
        EKycButtonAction { x: 16; width: parent.width - 32; text: "Tiếp tục" }
    }
    GallerySection {
        caption: "disabled"
        EKycButtonAction { x: 16; width: parent.width - 32; text: "Tiếp tục"; enabled: false }
    }
    GallerySection {
        caption: "loading"
        EKycButtonAction { x: 16; width: parent.width - 32; text: "Tiếp tục"; isLoading: true }
    }
    GallerySection {
        caption: "secondary"
        EKycButtonActionNoBg { x: 16; width: parent.width - 32; text: "Quay lại" }
    }
    GallerySection {
        caption: "side by side, 48 high"
        Row {
            id: pair
            x: 16
            width: parent.width - 32
            spacing: 20
            EKycButtonActionNoBg { width: (pair.width - pair.spacing) / 2; height: 48; text: "Chụp lại" }
            EKycButtonAction { width: (pair.width - pair.spacing) / 2; height: 48; text: "Tiếp tục" }
        }
    }
}
