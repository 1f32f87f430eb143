import QtQuick
import QtQuick.Controls.Basic
import EKyc

// Step 4.1, additional information: gender, the United States question, the permanent and the
// current address and the purpose of the account. Everything shown lives in the step-four
// state object; pageState (EKycStepFourPointOneStore) reads it and takes every action.
EKycPage {
    id: page
    objectName: "stepFourPointOnePage"
    readonly property var store: pageState
    backControl: indicator.backControl
    sending: !!store && store.isLoading
    scroller: flick

    Component.onCompleted: if (store) store.open()

    Flickable {
        id: flick
        objectName: "stepFourPointOneScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: flick.width

            Item { width: 1; height: 27 }
            EKycStepIndicator {
                id: indicator
                objectName: "stepIndicator"
                width: parent.width
                currentStep: 4
                onBack: page.store.back(page.entry)
            }
            Item { width: 1; height: 8 }
            EKycMediumText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "4.1   Thông tin bổ sung"
                fontSize: 16
            }
            Item { width: 1; height: 24 }

            Column {
                id: rows
                x: 16
                width: parent.width - 32

                // A failed first load: the reason and a way to try again.
                EKycLoadFailure {
                    width: parent.width
                    text: page.store && page.store.loadFailed ? page.store.failureText : ""
                    onRetry: page.store.retry()
                }

                EKycStepFourTitleText { text: "I. Thông tin bổ sung"; width: parent.width }
                Item { width: 1; height: 8 }
                EKycMediumText { text: "Giới tính" }
                Item { width: 1; height: 8 }
                EKycCheckedButtons {
                    objectName: "genderRow"
                    width: parent.width
                    items: page.store ? page.store.genderItems : []
                    selectedIndex: page.store ? page.store.genderIndex : -1
                    // The row shows what the state took (nothing while the submit runs).
                    onChanged: m => {
                        page.store.tapGender(m)
                        shownIndex = page.store.genderIndex
                    }
                }
                Column {
                    visible: page.store && page.store.errorGender
                    Item { width: 1; height: 8 }
                    Text {
                        objectName: "genderError"
                        text: "Vui lòng nhập trường này"
                        color: Theme.error
                        font.family: Theme.fontMedium
                        font.pixelSize: 12
                    }
                }
                Item { width: 1; height: 16 }
                EKycMediumText {
                    width: parent.width
                    text: "Là công dân Hoa Kỳ, có thẻ thường trú nhân tại Hoa Kỳ (Thẻ Xanh) hoặc là cá nhân cư trú tại Hoa Kỳ?"
                }
                Item { width: 1; height: 8 }
                EKycCheckedButtons {
                    objectName: "usCitizenRow"
                    width: parent.width
                    items: page.store ? page.store.usCitizenItems : []
                    selectedIndex: page.store ? page.store.usCitizenIndex : -1
                    onChanged: m => {
                        page.store.tapUsCitizen(m)
                        shownIndex = page.store.usCitizenIndex
                    }
                }
                Item { width: 1; height: 24 }

                EKycStepFourTitleText { text: "II. Thông tin địa chỉ"; width: parent.width }
                Item { width: 1; height: 16 }
                EKycMediumText { text: "1. Địa chỉ thường trú"; fontWeight: Font.Bold }
                Item { width: 1; height: 16 }
                // Loaders are hidden while empty: an emptied loader keeps the height of what
                // it held. A picker takes its codes once: each lead record that presets the
                // page builds it again (the two components alternate), so that it shows what
                // the request holds.
                Loader {
                    objectName: "permanentAddress"
                    visible: item !== null
                    width: parent.width
                    sourceComponent: !page.store || !page.store.ready ? loadingPicker
                                     : page.store.leadGeneration ? permanentPickerAgain
                                                                 : permanentPicker
                }
                Item { width: 1; height: 16 }
                EKycMediumText { text: "2. Địa chỉ nơi ở hiện tại"; fontWeight: Font.Bold }
                Item { width: 1; height: 16 }
                Item {
                    width: parent.width
                    // On a narrow phone the label wraps under itself.
                    height: Math.max(20, useCurrentRow.implicitHeight)
                    Row {
                        id: useCurrentRow
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Image {
                            objectName: "useCurrentCheckbox"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 12
                            height: 12
                            source: Theme.image(page.store && page.store.usePermanentAddress
                                                ? "assets/images/ic_checkbox_checked.png"
                                                : "assets/images/ic_checkbox_unchecked.png")
                        }
                        EKycMediumText {
                            width: Math.min(implicitWidth, rows.width - 20)
                            wrapMode: Text.Wrap
                            text: "Sử dụng địa chỉ thường trú làm địa chỉ hiện tại"
                        }
                    }
                    EKycTapArea {
                        objectName: "useCurrentTap"
                        anchors.fill: parent
                        onClicked: page.store.tapUsePermanentAddress()
                    }
                }
                Item { width: 1; height: 16 }
                Loader {
                    objectName: "currentAddress"
                    visible: item !== null
                    width: parent.width
                    active: page.store && !page.store.usePermanentAddress
                    sourceComponent: page.store && page.store.leadGeneration ? currentPickerAgain
                                                                             : currentPicker
                }
                Item { width: 1; height: 12 }

                EKycStepFourTitleText { text: "III. Thông tin giao dịch"; width: parent.width }
                Item { width: 1; height: 16 }
                EKycMediumText { text: "Mục đích sử dụng tài khoản Talvik" }
                Item { width: 1; height: 16 }
                EKycDropDownButton {
                    objectName: "purposeDropDown"
                    width: parent.width
                    items: page.store ? page.store.purposeItems : []
                    selectedIndex: page.store ? page.store.selectedUsesIndex : 0
                    onChanged: id => page.store.choosePurpose(id)
                }
                Item { width: 1; height: 24 }
                EKycButtonAction {
                    objectName: "submitButton"
                    width: parent.width
                    text: "Tiếp tục"
                    enabled: page.store && page.store.ready
                    isLoading: page.store && page.store.isLoading
                    onPressed: page.store.submit()
                }
                Item { width: 1; height: 24 }
            }
        }
    }

    Component {
        id: loadingPicker
        EKycChooseAddressLoading {}
    }
    component PermanentPicker: EKycChooseAddress {
        objectName: "permanentPicker"
        provinces: page.store.provinces
        provinceCode: page.store.permanentProvinceCode
        districtCode: page.store.permanentDistrictCode
        wardCode: page.store.permanentWardCode
        address: page.store.permanentAddress
        isAddressError: page.store.permanentAddressError
        onProvinceChanged: item => page.store.pickPermanentProvince(item)
        onDistrictChanged: item => page.store.pickPermanentDistrict(item)
        onWardChanged: item => page.store.pickPermanentWard(item)
        onAddressEdited: text => page.store.editPermanentAddress(text)
        onAddressFocusLost: page.store.leavePermanentAddress()
    }
    component CurrentPicker: EKycChooseAddress {
        objectName: "currentPicker"
        provinces: page.store.provinces
        provinceCode: page.store.currentProvinceCode
        districtCode: page.store.currentDistrictCode
        wardCode: page.store.currentWardCode
        address: page.store.currentAddress
        isAddressError: page.store.currentAddressError
        onProvinceChanged: item => page.store.pickCurrentProvince(item)
        onDistrictChanged: item => page.store.pickCurrentDistrict(item)
        onWardChanged: item => page.store.pickCurrentWard(item)
        onAddressEdited: text => page.store.editCurrentAddress(text)
        onAddressFocusLost: page.store.leaveCurrentAddress()
    }
    Component { id: permanentPicker; PermanentPicker {} }
    Component { id: permanentPickerAgain; PermanentPicker {} }
    Component { id: currentPicker; CurrentPicker {} }
    Component { id: currentPickerAgain; CurrentPicker {} }
}
