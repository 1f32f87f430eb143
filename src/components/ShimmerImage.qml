import QtQuick
import EKyc

// The banner's placeholder: a full-width grey box of the logo's height, corners rounded 8.
Rectangle {
    width: parent ? parent.width : EKycShell.platform.screenSize.width
    readonly property real naturalHeight: EKycShell.platform.screenSize.width
            / ComponentRules.logoRatio(EKycShell.hasLogoRatio, EKycShell.logoRatio) + 8
    height: naturalHeight
    color: Theme.placeholderGrey
    radius: 8
}
