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
    readonly property bool ready: notifier.isFourPointTwoLoaded
    // Bumped on every change of the state: fields and choices are re-created from the request.
    property int generation: 0
    Connections {
        target: page.notifier
        function onChanged() { page.generation++ }
    }
    function request(field) {
        page.generation
        return page.ready ? (page.notifier.fourPointTwoValue(field) || "") : ""
    }

    readonly property var yesNo: [{index: 0, name: "Có", tag: "true"}, {index: 1, name: "Không", tag: "false"}]
    readonly property var delivery: [{index: 0, name: "Tại địa chỉ hiện tại", tag: "current_address"},
                                     {index: 1, name: "Tại chi nhánh", tag: "branch"}]

    component Gap: Item { property real size: 16; width: 1; height: size }
    component Plain: EKycMediumText { width: parent ? parent.width : implicitWidth; wrapMode: Text.Wrap }
    component ErrorLine: Text {
        color: Theme.error
        font.family: Theme.fontMedium
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    component TitleWithIcon: Row {
        property string icon
        property string title
        property string subTitle: ""
        spacing: 8
        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 16; height: 16; fillMode: Image.PreserveAspectFit
            source: Theme.image(icon)
        }
        EKycMediumText { anchors.verticalCenter: parent.verticalCenter; text: title }
        EKycMediumText {
            anchors.verticalCenter: parent.verticalCenter
            text: subTitle; visible: subTitle !== ""; fontStyle: EKycMediumText.Italic
        }
    }
    component TitleContent: Row {
        property string title
        property string content
        property bool isRequired: false
        property bool hideDot: false
        spacing: 0
        Text { text: "•"; visible: !hideDot; font.bold: true; font.pixelSize: 14; color: Theme.textMedium }
        Item { width: hideDot ? 0 : 8; height: 1 }
        EKycMediumText { text: title }
        Text { text: " (*)"; visible: isRequired; color: "#fff44336"; font.pixelSize: 12 }
        Item { width: 4; height: 1 }
        EKycMediumText { text: content; fontWeight: Font.Bold }
    }
    component Choices: Row {
        id: choices
        property var items: []
        property int selectedIndex: -1
        property string name: ""
        signal picked(int index)
        spacing: 20
        Repeater {
            model: choices.items
            delegate: Rectangle {
                required property var modelData
                readonly property bool checked: modelData.index === choices.selectedIndex
                objectName: choices.name + "_" + modelData.index
                width: label.implicitWidth + 18 + 8 + 26
                height: 48
                radius: 4
                color: checked ? Theme.white : Theme.transparent
                border.width: 1
                border.color: checked ? Theme.themeColor : "#ffdfe6e8"
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    Image {
                        width: 18; height: 18
                        source: parent.parent.checked ? Theme.image("assets/images/ic_checked.png") : ""
                    }
                    Text {
                        id: label
                        text: modelData.name
                        font.family: Theme.fontMedium
                        font.pixelSize: 14
                        color: parent.parent.checked ? Theme.themeColor : Theme.textDark
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: { choices.selectedIndex = modelData.index; choices.picked(modelData.index) }
                }
            }
        }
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
            MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: page.store.onBack(page.entry) }
        }
        EKycMediumText {
            x: 48; anchors.verticalCenter: parent.verticalCenter
            text: "4.2   Xác nhận dịch vụ"; fontSize: 16
        }
    }

    Flickable {
        id: flick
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
            TitleWithIcon { icon: "assets/images/ic_point.png"; title: "TÀI KHOẢN THANH TOÁN" }
            Gap {}
            TitleContent { title: "Số tài khoản:"; content: page.store ? page.store.accountText : "" }
            Gap {}
            TitleContent {
                visible: page.ready
                title: "Phí mở tài khoản số đẹp:\n(đã bao gồm VAT)"
                content: page.store ? page.store.feeText : ""
            }
            Gap { visible: page.ready }
            TitleContent { title: "Phí duy trì tài khoản:"; content: "Miễn phí trong năm đầu tiên" }
            Gap { size: 24 }
            Item {
                width: parent.width; height: 29
                TitleWithIcon { anchors.verticalCenter: parent.verticalCenter; icon: "assets/images/ic_point.png"; title: "NGÂN HÀNG SỐ TALVIK QEL" }
                Rectangle {
                    objectName: "detailButton"
                    anchors.right: parent.right
                    width: 63; height: 29; radius: 8
                    color: "#ccffffff"; border.width: 1; border.color: Theme.themeColor
                    Text {
                        anchors.centerIn: parent; text: "Chi tiết"
                        color: Theme.themeColor; font.family: Theme.fontMedium; font.pixelSize: 14
                    }
                    MouseArea { anchors.fill: parent; onClicked: page.store.toggleDetail() }
                }
            }
            Gap { visible: page.store && page.store.isShowDetail }
            DetailTalvikQel { visible: page.store && page.store.isShowDetail; width: parent.width }
            Gap {}
            TitleContent { title: "Tên đăng nhập Talvik Qel"; content: "" }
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
            TitleContent { title: "Phương thức nhập OTP"; content: "Smart OTP" }
            Gap {}
            TitleContent { title: "Gói dịch vụ"; content: "eKYC" }
            Gap {}
            TitleContent { title: "Email đăng ký dịch vụ"; content: ""; isRequired: true }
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
            TitleWithIcon { icon: "assets/images/ic_point.png"; title: "THẺ RÚT TIỀN VÀ THANH TOÁN QUỐC TẾ" }
            Gap {}
            Plain { text: "Tôi muốn mở thẻ rút tiền và thanh toán" }
            Gap {}
            Choices {
                name: "openCard"
                items: page.yesNo
                selectedIndex: page.notifier.openPrimeCard
                onPicked: index => page.store.onCardChoice(index)
            }
            Gap { size: 8 }
            ErrorLine { objectName: "cardError"; width: parent.width; text: page.notifier.errCardRegister }
            Gap { visible: page.notifier.openPrimeCard === 0 }
            TitleContent {
                visible: page.notifier.openPrimeCard === 0
                hideDot: true; title: "Tên in trên thẻ:"; content: page.store ? page.store.nameInCard : ""
            }
            Gap { visible: page.notifier.openPrimeCard !== 1 }
            Loader {
                width: parent.width
                readonly property var tiles: page.store ? page.store.cardTiles : []
                active: page.notifier.openPrimeCard !== 1 && (tiles.length > 1 || (page.store && page.store.isBaseUrlLoaded))
                sourceComponent: tiles.length > 1 ? multiple : tiles.length === 1 ? single : spinner
                Component {
                    id: multiple
                    EKycMultipleCards {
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
                TitleWithIcon { icon: "assets/images/ic_home.png"; title: "Lựa chọn địa chỉ nhận thẻ"; subTitle: " (Miễn phí vận chuyển)" }
                Gap {}
                Plain { text: "Tôi muốn nhận thẻ tại" }
                Gap {}
                Choices {
                    name: "delivery"
                    items: page.delivery
                    selectedIndex: page.notifier.receiveCardAt
                    onPicked: index => page.store.onDeliveryChoice(index)
                }
                Gap {}
                Item { objectName: "homeAddressPicker"; width: parent.width; height: 1; visible: page.notifier.receiveCardAt === 0 }
                Item { objectName: "deliveryBranchPicker"; width: parent.width; height: 1; visible: page.notifier.receiveCardAt === 1 }
                Gap { visible: page.notifier.receiveCardAt === 0 }
                TitleWithIcon {
                    visible: page.notifier.receiveCardAt === 0 && page.ready
                    icon: "assets/images/ic_home.png"; title: "Lựa chọn chi nhánh thuận tiện giao dịch"
                }
                Gap { visible: page.notifier.receiveCardAt === 0 }
            }
            Column {
                width: parent.width
                visible: page.notifier.openPrimeCard !== 0
                Gap {}
                TitleWithIcon { icon: "assets/images/ic_home.png"; title: "Lựa chọn chi nhánh thuận tiện giao dịch" }
                Gap {}
            }
            Item { objectName: "transactionBranchPicker"; width: parent.width; height: 1 }

            // The referral code.
            Gap { visible: page.notifier.openPrimeCard !== -1 }
            TitleWithIcon { icon: "assets/images/ic_person.png"; title: "NGƯỜI GIỚI THIỆU" }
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
            Row {
                spacing: 8
                EKycMediumText { objectName: "daoName"; text: page.notifier.daoName }
                ErrorLine { objectName: "daoError"; text: page.notifier.errorDao; visible: text !== "" }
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
}
