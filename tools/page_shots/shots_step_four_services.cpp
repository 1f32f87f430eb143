/*
 * Registers shots of step 4.2, its confirmation, the card-choice dialog and the success page. A
 * 4.2 setup serves a card picture through the ShotContext and presets the step-four notifier with
 * a lead record, place trees and card products. Only then does it push the page with a new store;
 * the loading shot pushes without any of this. The interaction functions find the page's Flickable
 * named stepFourPointTwoScroll and set its contentY so a named item shows. Several shots also get
 * copies sized to narrow or wide screens, through a Shot whose screen is set before it is added.
 */
#include "page_shots.h"

#include "apis/api_helper.h"
#include "main/app_scope.h"
#include "step_four/ekyc_step_four_confirm_state.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/ekyc_step_four_point_two_store.h"
#include "success/ekyc_success_state.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>

namespace {

using ekyc::shots::ShotContext;

// Hà Nội with one district, one ward and one branch: enough for both pickers.
QList<ekyc::ProvinceInfos> hanoi() {
    // The one branch is listed both under its district and under the province. Every code here
    // matches the lead fields set in servicesWithDelivery, so the lead's choices name entries of
    // this tree.
    ekyc::BranchInfos branch;
    branch.branchName = QStringLiteral("Chi nhánh Hoàn Kiếm");
    branch.branchCode = QStringLiteral("VN0010002");
    branch.branchAddress = QStringLiteral("25 Phố Lý Thường Kiệt, Hoàn Kiếm, Hà Nội");
    ekyc::WardsInfos ward;
    ward.wardName = QStringLiteral("Phường Hàng Bạc");
    ward.wardCode = QStringLiteral("00037");
    ekyc::DistrictsInfos district;
    district.districtName = QStringLiteral("Quận Hoàn Kiếm");
    district.districtCode = QStringLiteral("002");
    district.wardsInfos = {ward};
    district.branchInfos = {branch};
    ekyc::ProvinceInfos province;
    province.provinceName = QStringLiteral("Thành phố Hà Nội");
    province.provinceCode = QStringLiteral("01");
    province.districtsInfos = {district};
    province.branchInfos = {branch};
    return {province};
}

// The picture of the card products, "classic.png".
void serveCardPicture(ShotContext& c) {
    // Serves a 320×200 image of one solid colour as a PNG at ApiHelper's URL plus the store's
    // kCardImagePath and "classic.png". Only that file is served, so a card naming any other file
    // has no picture to load.
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(0x0b, 0x7a, 0x4b));
    c.servePng(ekyc::ApiHelper().getUrl() + ekyc::EKycStepFourPointTwoStore::kCardImagePath +
                   QStringLiteral("classic.png"),
               picture);
}

// Step 4.2 loaded offline with this lead, one card product and its picture.
void openLoaded(ShotContext& c, const ekyc::LeadInfoResponseModel& lead,
                const QString& pictureFile = QStringLiteral("classic.png")) {
    ekyc::EKycCard card;
    card.cardType = QStringLiteral("DEBIT_CLASSIC");
    card.title = QStringLiteral("Thẻ ghi nợ Classic");
    // urlImg takes pictureFile, while serveCardPicture always serves classic.png, so passing
    // "missing.png" gives a card whose picture fails.
    card.urlImg = pictureFile;
    serveCardPicture(c);
    // The notifier is preset before the push, with two copies of hanoi() and the single card.
    ekyc::AppScope::instance().get<ekyc::EKycStepFourNotifier>()->presetFourPointTwo(
        lead, hanoi(), hanoi(), {card});
    c.push("step_four/EKycStepFourPointTwo", {}, new ekyc::EKycStepFourPointTwoStore);
}

// Step 4.2 loaded offline: a card wanted, delivered at home (0) or at a branch (1), the home
// address and the branch already chosen, scrolled to the delivery choice.
void servicesWithDelivery(ShotContext& c, int receiveCardAt, bool special = false,
                          const QString& pictureFile = QStringLiteral("classic.png")) {
    ekyc::LeadInfoResponseModel lead;
    auto& d = lead.data;
    // special adds the SPECIAL type, an account number and a fee of 500000 VND; without it those
    // fields stay empty.
    if (special) {
        d.type = QStringLiteral("SPECIAL");
        d.accountNumber = QStringLiteral("0912888888");
        d.onlineFeeAmount = QStringLiteral("500000");
        d.feeCurrency = QStringLiteral("VND");
    }
    d.phone = QStringLiteral("0912345678");
    d.nameInCard = QStringLiteral("NGUYEN VAN AN");
    d.email = QStringLiteral("an.nguyen@mail.vn");
    d.isRegisterCard = true;
    d.isRegisterCardVirtual = false;
    // Only 0 means home. 1, or any other value, leaves isReceiveAtHome false and so picks the
    // branch.
    d.isReceiveAtHome = receiveCardAt == 0;
    // isUseCurAddress is true and only the residential address is filled. The branch codes below
    // are set whichever delivery is chosen.
    d.isUseCurAddress = true;
    d.residentialProvince = QStringLiteral("Thành phố Hà Nội");
    d.residentialProvinceCode = QStringLiteral("01");
    d.residentialDistrict = QStringLiteral("Quận Hoàn Kiếm");
    d.residentialDistrictCode = QStringLiteral("002");
    d.residentialWard = QStringLiteral("Phường Hàng Bạc");
    d.residentialWardCode = QStringLiteral("00037");
    d.residentialAddress = QStringLiteral("12 Phố Hàng Bạc");
    d.receiveCardBranchProvinceCode = QStringLiteral("01");
    d.receiveCardBranchDistrictCode = QStringLiteral("002");
    d.receiveCardBranchCode = QStringLiteral("VN0010002");
    openLoaded(c, lead, pictureFile);
}

void scrollToDelivery(ShotContext&, QQuickItem* root) {
    // The row is mapped into the Flickable itself, so its y is measured from the current view;
    // that equals the content position while the page is still at its top. contentY becomes that y
    // less 120, so a row at 700 gives contentY 580 and sits 120 below the top. Nothing happens if
    // either item is missing.
    QQuickItem* scroll = ShotContext::find(root, "stepFourPointTwoScroll");
    QQuickItem* row = ShotContext::find(root, "deliveryRow");
    if (scroll && row)
        scroll->setProperty("contentY", row->mapToItem(scroll, QPointF()).y() - 120);
}

// Scrolled so that the card product's picture shows below the name printed on the card.
void scrollToCardPicture(ShotContext&, QQuickItem* root) {
    QQuickItem* scroll = ShotContext::find(root, "stepFourPointTwoScroll");
    QQuickItem* picture = ShotContext::find(root, "cardPicture");
    // Works as scrollToDelivery does, with a margin of 200 instead of 120.
    if (scroll && picture)
        scroll->setProperty("contentY", picture->mapToItem(scroll, QPointF()).y() - 200);
}

// Hà Nội as a faulty or wordy service may name its places: long names for the district, the
// ward and the branch, and a long branch address.
QList<ekyc::ProvinceInfos> wordyHanoi() {
    // Starts from a copy of hanoi() and keeps every code, so a lead using those codes still finds
    // these entries. The renamed branch is a copy written back to both the district's and the
    // province's branch lists.
    QList<ekyc::ProvinceInfos> tree = hanoi();
    auto& district = tree[0].districtsInfos[0];
    district.districtName = QStringLiteral("Quận Hoàn Kiếm thuộc khu vực nội thành phía bắc");
    district.wardsInfos[0].wardName = QStringLiteral("Phường Hàng Bạc và khu phố cổ lân cận");
    ekyc::BranchInfos branch = district.branchInfos[0];
    branch.branchName = QStringLiteral("Chi nhánh Hoàn Kiếm - Phòng giao dịch Lý Thường Kiệt");
    branch.branchAddress = QStringLiteral("Tầng 3, tòa nhà văn phòng số 25 Phố Lý Thường Kiệt, "
                                          "phường Phan Chu Trinh, quận Hoàn Kiếm, Hà Nội");
    district.branchInfos = {branch};
    tree[0].branchInfos = {branch};
    return tree;
}

// Step 4.2 loaded with the service's texts at their longest: product titles of about 150
// characters and long description lines (several products, or one), a fee that is not a
// number, the long place names of wordyHanoi() chosen for delivery at home and at a branch.
void longServiceTexts(ShotContext& c, int products) {
    serveCardPicture(c);
    QList<ekyc::EKycCard> cards;
    for (int i = 0; i < products; ++i) {
        ekyc::EKycCard card;
        // Card types run DEBIT_0, DEBIT_1 and so on, while titles number from 1, so card i is
        // titled with i + 1.
        card.cardType = QStringLiteral("DEBIT_%1").arg(i);
        card.title = QStringLiteral("Thẻ ghi nợ quốc tế Talvik Classic hạng %1 dành cho khách "
                                    "hàng cá nhân mở tài khoản trực tuyến, miễn phí phát hành "
                                    "và thường niên năm đầu")
                         .arg(i + 1);
        card.urlImg = QStringLiteral("classic.png");
        ekyc::DescriptionNew block;
        block.title = QStringLiteral("Ưu đãi dành riêng cho chủ thẻ đăng ký qua ứng dụng trong "
                                     "thời gian khuyến mại");
        block.content = {QStringLiteral("Hoàn tiền 1% cho mọi giao dịch thanh toán trực tuyến "
                                        "tại các đơn vị chấp nhận thẻ trong và ngoài nước"),
                         QStringLiteral("MãKhuyếnMãi_") + QString(60, u'X')};
        card.descriptionNew = {block};
        cards.append(card);
    }
    ekyc::LeadInfoResponseModel lead;
    auto& d = lead.data;
    // The lead takes the SPECIAL type with a fee given as prose. It asks for delivery at home with
    // isUseCurAddress false and its own receiveAtHome codes pointing into wordyHanoi().
    // cardRegister DEBIT_0 names the first product.
    d.type = QStringLiteral("SPECIAL");
    d.accountNumber = QStringLiteral("999999123888888");
    d.onlineFeeAmount = QStringLiteral("Theo biểu phí hiện hành của ngân hàng tại thời điểm");
    d.feeCurrency = QStringLiteral("VND");
    d.phone = QStringLiteral("0912345678");
    d.nameInCard = QStringLiteral("CONG TON NU HOANG THI PHUONG THAO NGUYEN");
    d.email = QStringLiteral("an.nguyen@mail.vn");
    d.isRegisterCard = true;
    d.isRegisterCardVirtual = false;
    d.isReceiveAtHome = true;
    d.isUseCurAddress = false;
    d.receiveAtHomeProvinceCode = QStringLiteral("01");
    d.receiveAtHomeDistrictCode = QStringLiteral("002");
    d.receiveAtHomeWardsCode = QStringLiteral("00037");
    d.receiveAtHomeDetail = QStringLiteral("12 Phố Hàng Bạc");
    d.receiveCardBranchProvinceCode = QStringLiteral("01");
    d.receiveCardBranchDistrictCode = QStringLiteral("002");
    d.receiveCardBranchCode = QStringLiteral("VN0010002");
    d.cardRegister = QStringLiteral("DEBIT_0");
    ekyc::AppScope::instance().get<ekyc::EKycStepFourNotifier>()->presetFourPointTwo(
        lead, wordyHanoi(), wordyHanoi(), cards);
    c.push("step_four/EKycStepFourPointTwo", {}, new ekyc::EKycStepFourPointTwoStore);
}

// Scrolled so that the item named shows near the screen's top.
std::function<void(ShotContext&, QQuickItem*)> scrolledTo(const QString& name) {
    // Scrolls so the named item stands 60 below the view's top, clamped between 0 and the last
    // scroll position, contentHeight minus the view height. With contentHeight 1500 and a view 844
    // high, end is 656, so an item at y 1000 gives 656 rather than 940.
    return [name](ShotContext&, QQuickItem* root) {
        QQuickItem* scroll = ShotContext::find(root, "stepFourPointTwoScroll");
        QQuickItem* item = ShotContext::find(root, name);
        if (!scroll || !item)
            return;
        const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
        scroll->setProperty("contentY",
                            qBound<qreal>(0, item->mapToItem(scroll, QPointF()).y() - 60, end));
    };
}

} // namespace

EKYC_PAGE_SHOTS(step_four_services) {
    // The service's longest texts inside their boxes: the product tiles, the chosen places
    // at home and at the branch; on the phone's own screen and on a wide one.
    for (const QSize screen : {QSize(390, 844), QSize(430, 932)}) {
        // The 390 screen keeps the plain names and the 430 one adds "-430", e.g.
        // "EKycStepFourPointTwo/long-texts-products-430".
        const QString suffix = screen.width() == 390 ? QString() : QStringLiteral("-430");
        // Each view names its shot and sets how many products longServiceTexts builds and which
        // item scrolledTo brings into view.
        const struct {
            const char* name;
            int products;
            const char* shownItem;
        } views[] = {{"long-texts-products", 2, "cardTile_0"},
                     {"long-texts-product", 1, "openCardRow"},
                     {"long-texts-home", 2, "homeAddressPicker"},
                     {"long-texts-branch", 2, "transactionBranchPicker"}};
        for (const auto& view : views) {
            // The count is copied out because view refers into an array local to this loop, while
            // the setup lambda runs after registration.
            const int products = view.products;
            ekyc::shots::Shot shot{
                QStringLiteral("EKycStepFourPointTwo/%1%2").arg(view.name, suffix), "", {},
                [products](ShotContext& c) { longServiceTexts(c, products); },
                scrolledTo(view.shownItem), ekyc::NavigatorEntry::Page};
            shot.screen = screen;
            shots.add(std::move(shot));
        }
    }
    // Without a service the lead never arrives: the page as it looks while loading, and the
    // checks' texts on the same page.
    shots.add("EKycStepFourPointTwo/loading", "", {}, [](ShotContext& c) {
        // Nothing is served or preset; only the store is pushed.
        c.push("step_four/EKycStepFourPointTwo", {}, new ekyc::EKycStepFourPointTwoStore);
    });
    // The checks' texts on the loaded page: nothing filled in but a card wanted at home.
    const auto withErrors = [](ShotContext& c) {
        // The lead fills only the name on the card and asks for a card at home.
        // setDaoNumber("99999") and validateFourPointTwo() then run on the notifier, and the
        // context is advanced by 3000.
        ekyc::LeadInfoResponseModel lead;
        lead.data.nameInCard = QStringLiteral("NGUYEN VAN AN");
        lead.data.isRegisterCard = true;
        lead.data.isReceiveAtHome = true;
        openLoaded(c, lead);
        auto* state = ekyc::AppScope::instance().get<ekyc::EKycStepFourNotifier>();
        state->setDaoNumber("99999");
        state->validateFourPointTwo();
        c.advance(3000);
    };
    shots.add("EKycStepFourPointTwo/errors", "", {}, withErrors);
    // The same setup at 320 and 430 wide; the plain errors shot keeps the default screen.
    for (const QSize screen : {QSize(320, 640), QSize(430, 932)}) {
        ekyc::shots::Shot sized{QStringLiteral("EKycStepFourPointTwo/errors-%1").arg(screen.width()),
                                "", {}, withErrors, {}, ekyc::NavigatorEntry::Page};
        sized.screen = screen;
        shots.add(std::move(sized));
    }
    // A special number with its fee: every label-and-value row fits the screen.
    shots.add("EKycStepFourPointTwo/special-number-fee", "", {},
              [](ShotContext& c) { servicesWithDelivery(c, 0, true); });
    // The special-number page again, on a 320×640 screen.
    ekyc::shots::Shot narrow{QStringLiteral("EKycStepFourPointTwo/special-number-fee-320"),
                             "", {}, [](ShotContext& c) { servicesWithDelivery(c, 0, true); },
                             {}, ekyc::NavigatorEntry::Page};
    narrow.screen = QSize(320, 640);
    shots.add(std::move(narrow));
    // The card product's picture with its rounded corners, and a picture that cannot load.
    shots.add(
        "EKycStepFourPointTwo/card-picture", "", {},
        [](ShotContext& c) { servicesWithDelivery(c, 0); }, scrollToCardPicture);
    ekyc::shots::Shot missing{
        QStringLiteral("EKycStepFourPointTwo/card-picture-missing"), "", {},
        [](ShotContext& c) { servicesWithDelivery(c, 0, false, QStringLiteral("missing.png")); },
        scrollToCardPicture, ekyc::NavigatorEntry::Page};
    // The picture that cannot load is expected to make EKycCardPicture.qml warn, so that file is
    // named as this shot's expected warning.
    missing.expectedWarning = QStringLiteral("EKycCardPicture.qml");
    shots.add(std::move(missing));
    shots.add(
        "EKycStepFourPointTwo/home-delivery", "", {},
        [](ShotContext& c) { servicesWithDelivery(c, 0); }, scrollToDelivery);
    // On a narrow phone the delivery title and its note wrap inside the row.
    ekyc::shots::Shot narrowDelivery{QStringLiteral("EKycStepFourPointTwo/home-delivery-320"),
                                     "", {}, [](ShotContext& c) { servicesWithDelivery(c, 0); },
                                     scrollToDelivery, ekyc::NavigatorEntry::Page};
    narrowDelivery.screen = QSize(320, 640);
    shots.add(std::move(narrowDelivery));
    // Passing 1 chooses delivery at a branch.
    shots.add(
        "EKycStepFourPointTwo/branch-delivery", "", {},
        [](ShotContext& c) { servicesWithDelivery(c, 1); }, scrollToDelivery);
    // The confirmation is pushed with a new state as a full-screen dialog.
    shots.add("EKycStepFourConfirm/shown", "", {}, [](ShotContext& c) {
        c.push("step_four/EKycStepFourConfirm", {}, new ekyc::EKycStepFourConfirmState,
               ekyc::NavigatorEntry::FullScreenDialog);
    });
    // Given only a URL, with no setup, no interaction and the Dialog kind.
    shots.add("EKycChooseCardDialog/shown", "step_four/EKycChooseCardDialog", {}, {}, {},
              ekyc::NavigatorEntry::Dialog);
    const auto success = [](ShotContext& c) {
        // A successful finish answer with a card, its delivery address and a branch, given to a
        // new success state.
        ekyc::FinishResponseModel answer;
        answer.status = "SUCCESS";
        auto& d = answer.data;
        d.fullName = "NGUYỄN VĂN AN";
        d.accountNumber = "0912345678";
        d.fee = "50.000";
        d.vazUserName = "nguyenvanan";
        d.cardName = "Thẻ ghi nợ Classic";
        d.addressReceiveCard = "12 Phố Hàng Bạc, Quận Hoàn Kiếm, Hà Nội";
        d.addressBranch = "Chi nhánh Ba Đình, 1 Liễu Giai";
        c.push("success/EKycSuccess", {}, new ekyc::EKycSuccessState(answer));
    };
    shots.add("EKycSuccess/with-card", "", {}, success);
    // The service's values at their longest, unbroken ones too, wrap inside the card.
    const auto longValues = [](ShotContext& c) {
        ekyc::FinishResponseModel answer;
        answer.status = "SUCCESS";
        auto& d = answer.data;
        // Values at their longest: the name twice over, a 50-digit account number, 40 nines and a
        // 55-character username with no spaces.
        d.fullName = QStringLiteral("CÔNG TÔN NỮ HOÀNG THỊ PHƯƠNG THẢO NGUYÊN ").repeated(2);
        d.accountNumber = QStringLiteral("0123456789").repeated(5);
        d.fee = "1.500.000.000";
        d.van = QStringLiteral("9").repeated(40);
        d.timeOfHolding = QStringLiteral("23:59:59 ngày 31/12/2026 theo giờ Việt Nam");
        d.vazUserName = QStringLiteral("nguyenvanan").repeated(5);
        d.cardName = QStringLiteral("Thẻ ghi nợ quốc tế Talvik Classic dành cho khách hàng cá "
                                    "nhân mở tài khoản trực tuyến");
        d.addressReceiveCard = QStringLiteral("Tầng 3, tòa nhà văn phòng số 25 Phố Lý Thường "
                                              "Kiệt, phường Phan Chu Trinh, quận Hoàn Kiếm, Hà Nội");
        d.addressBranch = QStringLiteral("Chi nhánh Hoàn Kiếm - Phòng giao dịch Lý Thường Kiệt");
        c.push("success/EKycSuccess", {}, new ekyc::EKycSuccessState(answer));
    };
    for (const QSize screen : {QSize(390, 844), QSize(430, 932)}) {
        // As above, the 390 screen keeps the plain name and the 430 one adds "-430".
        ekyc::shots::Shot sized{
            QStringLiteral("EKycSuccess/long-values%1")
                .arg(screen.width() == 390 ? QString() : QStringLiteral("-430")),
            "", {}, longValues, {}, ekyc::NavigatorEntry::Page};
        sized.screen = screen;
        shots.add(std::move(sized));
    }
    for (const QSize screen : {QSize(320, 640), QSize(430, 932)}) {
        // The plain with-card shot again at 320 and 430 wide.
        ekyc::shots::Shot sized{QStringLiteral("EKycSuccess/with-card-%1").arg(screen.width()),
                                "", {}, success, {}, ekyc::NavigatorEntry::Page};
        sized.screen = screen;
        shots.add(std::move(sized));
    }
}
