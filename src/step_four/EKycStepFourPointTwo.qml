import QtQuick
import EKyc

// Step 4.2: the payment account, the online-banking service, the debit card and its delivery,
// the branch and the referral code. Everything shown lives in EKycStepFourNotifier; the page's
// own state (pageState) is an EKycStepFourPointTwoStore.
EKycPage {
    id: page
    objectName: "stepFourPointTwo"

    readonly property var notifier: EKycStepFourNotifier
    readonly property var store: pageState
    backControl: backArea
    sending: notifier.isLoading
    scroller: flick
    readonly property bool ready: notifier.isFourPointTwoLoaded
    // Bumped on every change of the state: fields and choices are re-created from the request.
    property int generation: 0
    Connections {
        target: page.notifier
        function onChanged() { page.generation++ }
    }
    // A value of the request: empty while the lead is not loaded, unless the customer set it.
    function request(field) {
        page.generation
        return page.ready || page.notifier.isChosenFourPointTwo(field)
                ? (page.notifier.fourPointTwoValue(field) || "") : ""
    }

    component Gap: Item { property real size: 16; width: 1; height: size }
    component Plain: EKycMediumText { width: parent ? parent.width : implicitWidth; wrapMode: Text.Wrap }
    component ErrorLine: Text {
        textFormat: Text.PlainText
        color: Theme.error
        font.family: Theme.fontMedium
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    Item {
        id: appBar
        width: parent.width
        height: 56
        Image {
            objectName: "backButton"
            x: 8; anchors.verticalCenter: parent.verticalCenter
            width: 24; height: 24
            source: Theme.image("./assets/images/ic_back.png")
            EKycTapArea { id: backArea; anchors.fill: parent; anchors.margins: -8; onClicked: page.store.onBack(page.entry) }
        }
        EKycMediumText {
            x: 48; anchors.verticalCenter: parent.verticalCenter
            text: "4.2   Xác nhận dịch vụ"; fontSize: 16
        }
    }

    Flickable {
        id: flick
        objectName: "stepFourPointTwoScroll"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.height
        clip: true

        Column {
            id: column
            x: 16
            width: page.width - 32

            Gap { size: 24 }
            // A failed load (the lead, its lists or the card products): why, and a retry.
            EKycLoadFailure {
                width: parent.width
                text: page.notifier.fourPointTwoFailure
                onRetry: page.store.retry()
            }
            EKycStepFourTitleWithPointer { title: "TÀI KHOẢN THANH TOÁN" }
            Gap {}
            EKycStepFourTitleContentWithDot { title: "Số tài khoản:"; content: page.store ? page.store.accountText : "" }
            Gap {}
            EKycStepFourTitleContentWithDot {
                visible: page.ready
                title: "Phí mở tài khoản số đẹp:\n(đã bao gồm VAT)"
                content: page.store ? page.store.feeText : ""
            }
            Gap { visible: page.ready }
            EKycStepFourTitleContentWithDot { title: "Phí duy trì tài khoản:"; content: "Miễn phí trong năm đầu tiên" }
            Gap { size: 24 }
            Item {
                width: parent.width; height: 29
                EKycStepFourTitleWithPointer { anchors.verticalCenter: parent.verticalCenter; title: "NGÂN HÀNG SỐ TALVIK QEL" }
                EKycDetailButton {
                    objectName: "detailButton"
                    anchors.right: parent.right
                    width: 63; height: 29
                    onPressed: page.store.toggleDetail()
                }
            }
            Gap { visible: page.store && page.store.isShowDetail }
            DetailTalvikQel { visible: page.store && page.store.isShowDetail; width: parent.width }
            Gap {}
            EKycStepFourTitleContentWithDot { title: "Tên đăng nhập Talvik Qel"; content: "" }
            Gap { size: 8 }
            EKycEditText {
                objectName: "userNameField"
                width: parent.width
                key: page.generation
                initialText: page.request("userNameRegisterQel")
                hintText: "Vui lòng nhập tên đăng nhập Talvik Qel"
                errorText: page.notifier.errorUserName
                maxLength: 50
                enabled: page.notifier.shouldEnableUserNameRegisterQel
                onCallback: text => page.notifier.setFourPointTwoValue("userNameRegisterQel", text.trim())
                onEditTextLostFocus: page.notifier.validateUsernameQel()
            }
            Gap {}
            EKycStepFourTitleContentWithDot { title: "Phương thức nhập OTP"; content: "Smart OTP" }
            Gap {}
            EKycStepFourTitleContentWithDot { title: "Gói dịch vụ"; content: "eKYC" }
            Gap {}
            EKycStepFourTitleContentWithDot { title: "Email đăng ký dịch vụ"; content: ""; isRequired: true }
            Gap { size: 8 }
            EKycEditText {
                objectName: "emailField"
                width: parent.width
                key: page.generation
                initialText: page.request("email")
                hintText: "Vui lòng nhập email để nhận thông tin giao dịch"
                errorText: page.notifier.errorEmail
                maxLength: 35
                onCallback: text => page.notifier.setFourPointTwoValue("email", text.trim())
                onEditTextLostFocus: page.notifier.validateEmail()
            }
            Gap { size: 24 }

            // The card.
            EKycStepFourTitleWithPointer { title: "THẺ RÚT TIỀN VÀ THANH TOÁN QUỐC TẾ" }
            Gap {}
            Plain { text: "Tôi muốn mở thẻ rút tiền và thanh toán" }
            Gap {}
            EKycCheckedButtons {
                objectName: "openCardRow"
                width: parent.width
                buttonName: "openCard_"
                items: page.store ? page.store.yesNoItems : []
                selectedIndex: page.notifier.openPrimeCard
                // The row shows what the state took (nothing while the submit runs).
                onChanged: m => {
                    page.store.onCardChoice(m.index)
                    shownIndex = page.notifier.openPrimeCard
                }
            }
            Gap { size: 8 }
            ErrorLine { objectName: "cardError"; width: parent.width; text: page.notifier.errCardRegister }
            Gap { visible: page.notifier.openPrimeCard === 0 }
            EKycStepFourTitleContentWithDot {
                visible: page.notifier.openPrimeCard === 0
                hideDot: true; title: "Tên in trên thẻ:"; content: page.store ? page.store.nameInCard : ""
            }
            Gap { visible: page.notifier.openPrimeCard !== 1 }
            Loader {
                // Loaders are hidden while empty: an emptied loader keeps the height of what it held.
                visible: item !== null
                width: parent.width
                readonly property var tiles: page.store ? page.store.cardTiles : []
                active: page.notifier.openPrimeCard !== 1 && (tiles.length > 1 || (page.store && page.store.isBaseUrlLoaded))
                sourceComponent: tiles.length > 1 ? multiple : tiles.length === 1 ? single : spinner
                Component {
                    id: multiple
                    EKycMultipleCards {
                        objectName: "cards"
                        cards: page.store.cardTiles
                        selectedType: { page.generation; return page.notifier.fourPointTwoValue("cardRegister") || "" }
                        onCardTapped: type => page.store.onCardTapped(type)
                    }
                }
                Component { id: single; EKycSingleCard { card: page.store.cardTiles[0] } }
                Component {
                    id: spinner
                    Item { height: 32; EKycSpinner { anchors.centerIn: parent; width: 24; height: 24 } }
                }
            }
            Gap { visible: page.notifier.openPrimeCard !== 1 }
            EKycOpenVirtualCard {
                visible: page.notifier.openPrimeCard !== 1
                width: parent.width
                generation: page.generation
            }
            Gap {}

            // Delivery of the card, or the branch alone.
            Column {
                width: parent.width
                visible: page.notifier.openPrimeCard === 0
                EKycStepFourTitleWithHouse { title: "Lựa chọn địa chỉ nhận thẻ"; subTitle: " (Miễn phí vận chuyển)" }
                Gap {}
                Plain { text: "Tôi muốn nhận thẻ tại" }
                Gap {}
                EKycCheckedButtons {
                    objectName: "deliveryRow"
                    width: parent.width
                    buttonName: "delivery_"
                    items: page.store ? page.store.deliveryItems : []
                    selectedIndex: page.notifier.receiveCardAt
                    onChanged: m => {
                        page.store.onDeliveryChoice(m.index)
                        shownIndex = page.notifier.receiveCardAt
                    }
                }
                Gap {}
                Loader {
                    visible: item !== null
                    width: parent.width
                    active: page.notifier.receiveCardAt === 0
                    sourceComponent: page.ready ? homeAddressPicker : homeAddressLoading
                }
                Loader {
                    visible: item !== null
                    width: parent.width
                    active: page.notifier.receiveCardAt === 1 && page.ready
                    sourceComponent: branchPicker
                    onLoaded: item.namePrefix = "deliveryBranch"
                }
                Gap { visible: page.notifier.receiveCardAt === 0 }
                EKycStepFourTitleWithHouse {
                    visible: page.notifier.receiveCardAt === 0 && page.ready
                    title: "Lựa chọn chi nhánh thuận tiện giao dịch"
                }
                Gap { visible: page.notifier.receiveCardAt === 0 }
            }
            Column {
                width: parent.width
                visible: page.notifier.openPrimeCard !== 0
                Gap {}
                EKycStepFourTitleWithHouse { title: "Lựa chọn chi nhánh thuận tiện giao dịch" }
                Gap {}
            }
            // The branch for transactions: one picker for both places it is shown in.
            Loader {
                visible: item !== null
                width: parent.width
                active: page.ready && (page.notifier.openPrimeCard !== 0 || page.notifier.receiveCardAt === 0)
                sourceComponent: branchPicker
                onLoaded: item.namePrefix = "transactionBranch"
            }

            // The referral code.
            Gap { visible: page.notifier.openPrimeCard !== -1 }
            EKycStepFourTitleWithPerson {}
            Gap { size: 8 }
            EKycEditText {
                objectName: "referralField"
                width: parent.width
                key: page.generation
                initialText: page.notifier.daoNumber
                hintText: "Nhập mã người giới thiệu"
                maxLength: 10
                onCallback: text => page.store.onReferralChanged(text)
                onEditTextLostFocus: page.store.onReferralFocusLost()
            }
            Gap { size: 8 }
            // The service's name of the referrer and its refusal wrap inside the row: the name
            // keeps its own width, at most half the row when the refusal stands beside it.
            Row {
                width: parent.width
                spacing: 8
                EKycMediumText { id: daoProbe; visible: false; wrapMode: Text.NoWrap; text: page.notifier.daoName }
                EKycMediumText {
                    id: daoName
                    objectName: "daoName"
                    width: daoError.visible ? Math.min(Math.ceil(daoProbe.implicitWidth), (parent.width - 8) / 2)
                                            : parent.width
                    text: page.notifier.daoName
                }
                ErrorLine {
                    id: daoError
                    objectName: "daoError"
                    width: parent.width - daoName.width - 8
                    text: page.notifier.errorDao
                    visible: text !== ""
                }
            }
            Gap { size: 24 }
            EKycButtonAction {
                objectName: "continueButton"
                width: parent.width
                text: "Tiếp tục"
                enabled: page.ready
                isLoading: page.notifier.isLoading
                onPressed: page.store.onSubmit()
            }
            Gap { size: 24 }
        }
    }

    Component {
        id: homeAddressLoading
        EKycChooseAddressLoading {}
    }
    Component {
        id: homeAddressPicker
        EKycChooseAddress {
            objectName: "homeAddressPicker"
            namePrefix: "home"
            provinces: page.store.addressProvinces
            provinceCode: page.request("receiveAtHomeProvinceCode")
            districtCode: page.request("receiveAtHomeDistrictCode")
            wardCode: page.request("receiveAtHomeWardsCode")
            address: page.request("receiveAtHomeDetail")
            isProvinceError: page.notifier.isReceiveAtCurrentAddressProvinceError
            isDistrictError: page.notifier.isReceiveAtCurrentAddressDistrictError
            isWardError: page.notifier.isReceiveAtCurrentAddressWardError
            isAddressError: page.notifier.isReceiveAtCurrentAddressAddressError
            onProvinceChanged: item => page.store.pickHomeProvince(item)
            onDistrictChanged: item => page.store.pickHomeDistrict(item)
            onWardChanged: item => page.store.pickHomeWard(item)
            onAddressEdited: text => page.store.editHomeAddress(text)
            onAddressFocusLost: page.store.leaveHomeAddress()
        }
    }
    // The delivery branch and the transaction branch write the same request fields.
    Component {
        id: branchPicker
        EKycChooseBranch {
            objectName: namePrefix === "" ? "branchPicker" : namePrefix + "Picker"
            provinces: page.store.branchProvinces
            provinceCode: page.request("receiveCardBranchProvinceCode")
            districtCode: page.request("receiveCardBranchDistrictCode")
            branchCode: page.request("receiveCardBranchCode")
            isBranchError: page.notifier.errorReceiveCardBrannchCode
            onProvinceChanged: item => page.store.pickBranchProvince(item)
            onDistrictChanged: item => page.store.pickBranchDistrict(item)
            onBranchChanged: (item, address, name) => page.store.pickBranch(item, address, name)
        }
    }
}
