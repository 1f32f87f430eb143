import QtQuick
import EKyc

GalleryPage {
    title: "EKycBanner, EKycStepIndicator"

    GallerySection {
        caption: "banner with the host's logo"
        EKycBanner { width: parent.width }
    }
    GallerySection {
        caption: "banner placeholder while the logo downloads"
        Shimmer {
            id: shimmer
            width: parent.width
            height: 130
            ShimmerLoading {
                width: parent.width
                height: parent.height
                ShimmerImage { height: 130 }
            }
        }
    }
    Repeater {
        model: 5
        delegate: GallerySection {
            required property int index
            caption: "step " + (index + 1)
            EKycStepIndicator { width: parent.width; currentStep: index + 1 }
        }
    }
}
