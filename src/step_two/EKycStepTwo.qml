import QtQuick
import EKyc

// Step two: the phone number as the account number, or a special number searched by its
// ending and picked from the offered list, or no special number at all.
EKycPage {
    id: page
    objectName: "stepTwoPage"
    property string lastStep: ""

    readonly property var notifier: EKycStepTwoNotifier
    readonly property bool tailMode: notifier.isTailNumberMode
    readonly property real rowWidth: width - 32
    backControl: indicator.backControl
    sending: notifier.isChoosing
    scroller: scroller
    viewControls: [feeLink]

    // The length ranges, read once the page's start has built them: building them does not
    // notify, and a binding made with the page would keep the list it met before the start.
    property var tailNumberTypes: []

    Component.onCompleted: {
        notifier.setLastStep(lastStep)
        notifier.initTailNumberTypeDropDownButtonList()
        tailNumberTypes = Qt.binding(() => notifier.tailNumberTypes)
    }

    Flickable {
        id: scroller
        objectName: "stepTwoScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: scroller.width

            EKycBanner { anchors.horizontalCenter: parent.horizontalCenter }
            Item { width: 1; height: 9 }
            EKycStepIndicator {
                id: indicator
                objectName: "stepIndicator"
                width: parent.width
                currentStep: 2
                onBack: EKycShell.navigator.remove(page.entry)
            }
            Item { width: 1; height: 16 }

            EKycMediumText {
                x: 16
                width: page.rowWidth
                text: "Talvik tặng bạn 1 số tài khoản như ý: số ngày sinh nhật, số điện thoại"
                fontSize: 14
                textAlign: Text.AlignHCenter
            }
            Item { width: 1; height: 8 }

            Text {
                id: feeLink
                objectName: "feeDetailLink"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Chi tiết biểu phí"
                color: Theme.themeColor
                font.family: Theme.fontMedium
                font.pixelSize: 14
                font.weight: Font.Normal
                topPadding: 8
                bottomPadding: 8
                leftPadding: 8
                rightPadding: 8
                EKycTapArea {
                    anchors.fill: parent
                    onClicked: page.notifier.openFeeDetail()
                }
            }
            Item { width: 1; height: 16 }

            EKycRadio {
                objectName: "phoneRadio"
                x: 16
                width: page.rowWidth
                selected: !page.tailMode
                label: "Tôi muốn chọn số điện thoại làm số tài khoản"
                onTap: page.notifier.choosePhoneNumberMode()
            }
            Item { width: 1; height: 16 }

            EKycEditText {
                objectName: "phoneField"
                x: 16
                width: page.rowWidth
                key: EKycStepOneNotifier.phoneNumber
                initialText: EKycStepOneNotifier.phoneNumber
                enabled: false
            }

            EKycRadio {
                objectName: "tailRadio"
                x: 16
                width: page.rowWidth
                selected: page.tailMode
                label: "Chọn đuôi số tài khoản mong muốn"
                onTap: page.notifier.chooseTailNumberMode()
            }
            Item { width: 1; height: 16 }

            Item {
                width: parent.width
                height: tailField.height + 6
                EKycInputField {
                    id: tailField
                    objectName: "tailField"
                    x: 16
                    width: page.rowWidth
                    text: page.notifier.tailNumber
                    hintText: "Ví dụ: 686868"
                    maximumLength: 15
                    currentTextInputType: Theme.keyboardNumber
                    onTextEdited: page.notifier.onTailNumberChanged(text)
                    onActiveFocusChanged: {
                        if (activeFocus)
                            page.notifier.chooseTailNumberMode()
                    }
                    // The field shows the state's ending, also after the state clears it.
                    Connections {
                        target: page.notifier
                        function onChanged() {
                            if (tailField.text !== page.notifier.tailNumber)
                                tailField.text = page.notifier.tailNumber
                        }
                    }
                }
            }

            EKycMediumText {
                x: 16
                width: page.rowWidth
                text: "Nhập dãy số từ 3 đến 15 ký tự "
                fontSize: 12
            }
            Item { width: 1; height: 16 }

            Column {
                objectName: "rangeSection"
                width: parent.width
                visible: page.tailMode

                EKycMediumText {
                    x: 16
                    width: page.rowWidth
                    text: "Chọn độ dài số tài khoản"
                    fontSize: 14
                }
                Item { width: 1; height: 8 }
                EKycDropDownButton {
                    objectName: "rangeDropDown"
                    x: 16
                    width: page.rowWidth
                    items: page.tailNumberTypes
                    selectedIndex: page.notifier.selectedTailNumberType
                    onChanged: id => page.notifier.chooseTailNumberType(id)
                }
                Item { width: 1; height: 16 }
            }

            EKycButtonAction {
                objectName: "mainButton"
                x: 16
                width: page.rowWidth
                text: page.tailMode ? "Tìm kiếm" : "Tiếp tục"
                isLoading: page.notifier.isLoading
                onPressed: {
                    page.clearFocus()
                    page.notifier.search()
                }
            }
            Item { width: 1; height: 16 }

            EKycStepTwoSelectButtons {
                objectName: "lengthTabs"
                x: 16
                width: page.rowWidth
                buttons: page.notifier.selectButtons
                selectedId: page.notifier.selectedEKycStepTwoSelectButtonIndex
                onTabTapped: tab => page.notifier.chooseSelectButton(tab.id)
            }
            Item { width: 1; height: 19 }

            EKycAccountList {
                objectName: "accountList"
                x: 16
                width: page.rowWidth
                screenWidth: page.width
            }
            Item { width: 1; height: 19 }

            Item {
                objectName: "declineLine"
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.notifier.isLoadingUnselectedAccount ? 22 : declineRow.width
                height: Math.max(24, declineRow.height)

                EKycSpinner {
                    objectName: "declineSpinner"
                    anchors.centerIn: parent
                    visible: page.notifier.isLoadingUnselectedAccount
                }
                Row {
                    id: declineRow
                    anchors.centerIn: parent
                    visible: !page.notifier.isLoadingUnselectedAccount
                    spacing: 8
                    Text {
                        objectName: "declineLink"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Tôi không muốn sử dụng số đẹp"
                        color: Theme.outlineGrey
                        font.family: Theme.fontMedium
                        font.pixelSize: 12
                        horizontalAlignment: Text.AlignHCenter
                        EKycTapArea {
                            anchors.fill: parent
                            onClicked: page.notifier.decline()
                        }
                    }
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        source: Theme.image("assets/images/ic_arrow_right.png")
                    }
                }
            }
            Item { width: 1; height: 16 }
        }
    }
}
