import QtQuick
import EKyc

// A label over its value in a box of the screen width less 96, so that a long place name
// wraps inside it.
EKycLabelInfo {
    width: EKycShell.platform.screenSize.width - 96
}
