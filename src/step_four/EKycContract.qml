import QtQuick
import QtWebEngine
import EKyc

// The customer's registration form and contract, a service page shown in an embedded view.
EKycPage {
    id: page
    objectName: "contractPage"
    // The embedded view once it exists (tests wait for its load).
    property var webView: null

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width

        Item { width: 1; height: 24 }
        EKycMediumText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Thông tin hợp đồng"; fontSize: 18; fontWeight: Font.Bold
        }
        Item { width: 1; height: 24 }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: page.width * 0.9
            height: page.height * 0.7
            radius: 20
            border.width: 1
            border.color: "#ffd0d0d0"
            Loader {
                visible: item !== null
                anchors.fill: parent
                anchors.margins: 16
                active: page.pageState && page.pageState.isLoaded
                sourceComponent: WebEngineView {
                    objectName: "contractView"
                    url: page.pageState.contractUrl
                    settings.javascriptEnabled: true
                    settings.playbackRequiresUserGesture: true
                    onCertificateError: error => {
                        if (page.pageState.acceptsCertificate(error))
                            error.acceptCertificate()
                        else
                            error.rejectCertificate()
                    }
                    Component.onCompleted: page.webView = this
                }
            }
        }
        Item { width: 1; height: 24 }
        EKycButtonAction {
            objectName: "agreeButton"
            x: 16; width: page.width - 32
            text: "Đồng ý"
            onPressed: EKycShell.navigator.remove(page.entry)
        }
    }
    Component.onCompleted: if (pageState) pageState.logBuild()
}
