import QtQuick
import EKyc

// Step one: phone number and identity-card number, then "Tiếp tục". Everything it shows comes
// from EKycStepOneNotifier; every notification of that object sets both fields up again from
// its values, as a fresh build of the page would.
EKycPage {
    id: page
    objectName: "stepOnePage"

    // Raised at every notification: the fields' key.
    property int generation: 0
    // True while the fields are set up again, so that the focus they give up is not taken
    // for the customer leaving the field.
    property bool rebuilding: false
    backControl: indicator.backControl
    sending: EKycStepOneNotifier.isLoading
    scroller: scroller

    function rebuild() {
        rebuilding = true
        generation += 1
        rebuilding = false
    }

    EKycStepOnePageState {
        id: logic
    }

    Component.onCompleted: logic.setUp()

    Connections {
        target: EKycStepOneNotifier
        function onChanged() { Qt.callLater(page.rebuild) }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: scroller.width

            EKycBanner {
                width: parent.width
            }
            Item { width: 1; height: 9 }
            EKycStepIndicator {
                id: indicator
                objectName: "stepIndicator"
                width: parent.width
                currentStep: 1
                onBack: logic.backPressed()
            }
            Item { width: 1; height: 16 }
            EKycEditTextPhoneNumber {
                objectName: "phoneField"
                x: Theme.pagePadding
                width: parent.width - 2 * Theme.pagePadding
                key: page.generation
                initialText: EKycStepOneNotifier.phoneNumber
                errorText: EKycStepOneNotifier.phoneNumberError
                onCallback: text => EKycStepOneNotifier.onPhoneNumberChanged(text)
                onEditTextLostFocus: {
                    if (!page.rebuilding)
                        EKycStepOneNotifier.validatePhoneNumber()
                }
            }
            Item { width: 1; height: 16 }
            EKycEditText {
                objectName: "idField"
                x: Theme.pagePadding
                width: parent.width - 2 * Theme.pagePadding
                key: page.generation
                initialText: EKycStepOneNotifier.idNumber
                title: "Nhập số CMND / CCCD"
                subTitle: "Vui lòng nhập số CMND/ CCCD  9 hoặc 12 ký tự"
                hintText: "187xxxxxxx"
                errorText: EKycStepOneNotifier.idNumberError
                maxLength: 12
                currentTextInputType: Theme.keyboardNumber
                onCallback: text => EKycStepOneNotifier.onIdNumberChanged(text)
            }
            Item { width: 1; height: 16 }
            EKycButtonAction {
                objectName: "submitButton"
                x: Theme.pagePadding
                width: parent.width - 2 * Theme.pagePadding
                text: "Tiếp tục"
                isLoading: EKycStepOneNotifier.isLoading
                onPressed: EKycStepOneNotifier.onSubmit()
            }
            Item { width: 1; height: 16 }
        }
    }
}
