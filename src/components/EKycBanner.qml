import QtQuick
import EKyc

// The host's logo at the top of the step pages, as wide as the screen and as high as the
// host's logo ratio makes it, with 8 below; a shimmer stands in while the image downloads.
// Without a logo the banner takes no height and loads nothing.
Item {
    id: banner
    readonly property string logo: EKycShell.logo
    readonly property real bannerHeight: ComponentRules.bannerHeight(
        EKycShell.platform.screenSize.width, logo, EKycShell.hasLogoRatio, EKycShell.logoRatio)

    implicitWidth: EKycShell.platform.screenSize.width
    implicitHeight: bannerHeight
    height: bannerHeight

    Item {
        id: area
        anchors.fill: parent
        anchors.bottomMargin: 8
        visible: banner.logo.length > 0

        Image {
            id: logoImage
            objectName: "bannerLogo"
            anchors.fill: parent
            source: banner.logo.length > 0 ? banner.logo : ""
            asynchronous: true
            cache: true
            fillMode: Image.PreserveAspectFit
            visible: status === Image.Ready
        }

        Shimmer {
            objectName: "bannerShimmer"
            anchors.fill: parent
            visible: logoImage.status === Image.Loading
            clip: true
            ShimmerLoading {
                width: parent.width
                height: parent.height
                isLoading: true
                ShimmerImage {
                    height: Math.min(naturalHeight, parent.height)
                }
            }
        }
    }
}
