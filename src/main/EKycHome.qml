import QtQuick
import EKyc

// The shell's first page: hands its context to the module and shows the step-one screen.
Item {
    property var entry: null
    property var pageState: null

    Component.onCompleted: EKycShell.storeHomeContext()

    Loader {
        visible: item !== null
        anchors.fill: parent
        source: EKycShell.homePageUrl
    }
}
