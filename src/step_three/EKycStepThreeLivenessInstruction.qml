import QtQuick
import QtQuick.Controls.Basic
import EKyc

// The face-video instruction page: an animated example, two instructions and "Bắt đầu".
EKycPage {
    id: page

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true

        Column {
            id: column
            width: flick.width
            spacing: 0

            EKycBanner {
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Item { width: 1; height: 9 }
            EKycStepIndicator {
                objectName: "stepIndicator"
                width: parent.width
                currentStep: 3
                onBack: page.pageState.back()
            }
            Item { width: 1; height: 9 }
            EKycMediumText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "3.3   Quay Video"
                fontSize: 16
            }
            AnimatedImage {
                objectName: "instructionAnimation"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 300
                fillMode: Image.PreserveAspectFit
                source: Theme.image("assets/images/liveness_instruction.gif")
            }
            Item { width: 1; height: 27 }
            EKycMediumText {
                x: 16
                width: parent.width - 32
                text: "Để thông tin nhận diện được chính xác bạn vui lòng đảm bảo"
            }
            Item { width: 1; height: 9 }
            // Centred as a block, its lines starting together; a line too long for the
            // page's margins wraps inside them, and the block is as wide as its widest line,
            // measured by a hidden copy laid out within the margins. The pixel added to that
            // width leaves room for a glyph's overhang, which the line breaking counts.
            EKycMediumText {
                id: listLayout
                visible: false
                width: parent.width - 32
                text: instructionList.text
            }
            EKycMediumText {
                id: instructionList
                objectName: "instructionList"
                width: Math.min(Math.ceil(listLayout.contentWidth) + 1, listLayout.width)
                x: (parent.width - width) / 2
                text: "1. Nhìn thẳng camera và cử động nhẹ\n2. Không đeo kính, khẩu trang để đạt kết quả tốt nhất"
            }
            Item { width: 1; height: 9 }
            Text {
                x: 16
                width: parent.width - 32
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                color: "#2b343d"
                font.pixelSize: 14
                font.family: Theme.fontMedium
                text: "Nhấn <font face=\"" + Theme.fontBold + "\"><b>Bắt đầu</b></font>"
                      + " thực hiện việc xác thực thông tin"
            }
            Item { width: 1; height: 24 }
            EKycButtonAction {
                objectName: "startButton"
                x: 16
                width: parent.width - 32
                text: "Bắt đầu"
                onPressed: page.pageState.start()
            }
        }
    }
}
