#include "step_four/ekyc_step_four_point_two_store.h"

#include "apis/api_helper.h"
#include "components/amount_format.h"
#include "helpers/app_config.h"
#include "helpers/event_helper.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/loading_overlay.h"
#include "step_four/components/choose_address/ekyc_province_picker.h"
#include "step_four/ekyc_step_four_notifier.h"

#include <QLocale>
#include <QVariantMap>

#include <array>
#include <cmath>

namespace ekyc {

namespace {

// The request fields of the code and name of each level of the home-delivery address:
// province, district, ward.
struct HomeLevel {
    const char* code;
    const char* name;
};
const std::array<HomeLevel, 3> kHomeLevels{{{"receiveAtHomeProvinceCode", "receiveAtHomeProvince"},
                                            {"receiveAtHomeDistrictCode", "receiveAtHomeDistrict"},
                                            {"receiveAtHomeWardsCode", "receiveAtHomeWards"}}};

// Every write of the page goes through the state object's setter, which keeps it the
// customer's through a lead record that arrives later.
void writeHomeLevel(EKycStepFourNotifier& s, std::size_t level,
                    const EKycSearchableListModel& item) {
    for (std::size_t i = level; i < kHomeLevels.size(); ++i) {
        const bool picked = i == level;
        s.setFourPointTwoValue(QLatin1String(kHomeLevels[i].code), picked ? item.code : QString());
        s.setFourPointTwoValue(QLatin1String(kHomeLevels[i].name), picked ? item.name : QString());
    }
}

// The branch fields from `first` on: province, its code, district, its code, then the branch's
// code, address and name; a pick writes its level and empties the levels below it.
void writeBranch(EKycStepFourNotifier& s, const QStringList& values) {
    static const std::array<const char*, 7> fields{
        "receiveCardBranchProvince", "receiveCardBranchProvinceCode",
        "receiveCardBranchDistrict", "receiveCardBranchDistrictCode",
        "receiveCardBranchCode",     "receiveCardBranchAddress",
        "receiveCardBranchName"};
    const qsizetype first = qsizetype(fields.size()) - values.size();
    for (qsizetype i = first; i < qsizetype(fields.size()); ++i)
        s.setFourPointTwoValue(QLatin1String(fields[i]), values[i - first]);
}

} // namespace

EKycStepFourPointTwoStore::EKycStepFourPointTwoStore(QObject* parent)
    : QObject(parent) {
    // The address is known at once here; the page still waits for it before the single card.
    m_baseUrl = ApiHelper().getUrl();
    m_isBaseUrlLoaded = true;
    connect(state(), &EKycStepFourNotifier::changed, this, [this] {
        syncOverlay();
        // The trees are handed to the pickers once per load, not on every change. A picker made
        // by the same notification reads them directly from the state.
        if (m_provincesReady != state()->isFourPointTwoLoaded()) {
            m_provincesReady = state()->isFourPointTwoLoaded();
            emit provincesChanged();
        }
        emit changed();
    });
    m_provincesReady = state()->isFourPointTwoLoaded();
}

EKycStepFourPointTwoStore::~EKycStepFourPointTwoStore() {
    LoadingOverlay::current().release(this);
}

void EKycStepFourPointTwoStore::syncOverlay() {
    // The overlay covers the page until the lead, the provinces and the branches arrived; a
    // failed load lowers it, so that the retry works. The back arrow works all along.
    const bool waiting =
        !state()->isFourPointTwoLoaded() && state()->fourPointTwoFailure().isEmpty();
    LoadingOverlay::current().follow(this, waiting);
}

void EKycStepFourPointTwoStore::retry() {
    state()->retryFourPointTwo();
}

EKycStepFourPointTwoStore* EKycStepFourPointTwoStore::opening() {
    auto* store = new EKycStepFourPointTwoStore;
    store->state()->openFourPointTwo();
    store->syncOverlay();
    return store;
}

EKycStepFourNotifier* EKycStepFourPointTwoStore::state() const {
    return AppScope::instance().get<EKycStepFourNotifier>();
}

QString EKycStepFourPointTwoStore::formatFee(const QString& amount, const QString& currency) {
    if (amount.isEmpty() || amount == QLatin1String("0"))
        return QStringLiteral("Miễn phí");
    bool ok = false;
    const double value = amount.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return amount + QLatin1Char(' ') + currency;
    // Whole units, grouped by three with blanks; halves go to the even neighbour.
    return blankSeparators(QLocale(QLocale::English, QLocale::UnitedStates)
                               .toString(static_cast<qlonglong>(std::nearbyint(value)))) +
           QLatin1Char(' ') + currency;
}

const QList<EKycCheckedButtonModel>& EKycStepFourPointTwoStore::yesNo() {
    static const QList<EKycCheckedButtonModel> items{
        {0, QStringLiteral("Có"), QStringLiteral("true")},
        {1, QStringLiteral("Không"), QStringLiteral("false")}};
    return items;
}

const QList<EKycCheckedButtonModel>& EKycStepFourPointTwoStore::deliveryPlaces() {
    static const QList<EKycCheckedButtonModel> items{
        {0, QStringLiteral("Tại địa chỉ hiện tại"), QStringLiteral("current_address")},
        {1, QStringLiteral("Tại chi nhánh"), QStringLiteral("branch")}};
    return items;
}

QVariant EKycStepFourPointTwoStore::addressProvinces() const {
    const EKycStepFourNotifier* s = state();
    return provinceTreeToVariant(s->isFourPointTwoLoaded() ? s->provinceInfos()
                                                           : QList<ProvinceInfos>{});
}

QVariant EKycStepFourPointTwoStore::branchProvinces() const {
    const EKycStepFourNotifier* s = state();
    return provinceTreeToVariant(s->isFourPointTwoLoaded() ? s->provinceInfosHasBrannch()
                                                           : QList<ProvinceInfos>{});
}

QString EKycStepFourPointTwoStore::accountText() const {
    const EKycStepFourNotifier* s = state();
    if (!s->isFourPointTwoLoaded())
        return {};
    const auto& lead = s->leadInfoResponseModel().data;
    if (lead.type == QLatin1String("SPECIAL"))
        return lead.accountNumber;
    return QStringLiteral("Số tài khoản sẽ gửi về số\nđiện thoại bạn đăng ký");
}

QString EKycStepFourPointTwoStore::feeText() const {
    const EKycStepFourNotifier* s = state();
    if (!s->isFourPointTwoLoaded())
        return {};
    const auto& lead = s->leadInfoResponseModel().data;
    return formatFee(lead.onlineFeeAmount, lead.feeCurrency);
}

QString EKycStepFourPointTwoStore::nameInCard() const {
    return state()->leadInfoResponseModel().data.nameInCard;
}

QVariantList EKycStepFourPointTwoStore::cardTiles() const {
    QVariantList tiles;
    int index = 0;
    for (const EKycCard& card : state()->cards()) {
        QVariantList blocks;
        for (const DescriptionNew& block : card.descriptionNew)
            blocks.append(QVariantMap{{QStringLiteral("title"), block.title},
                                      {QStringLiteral("content"), block.content}});
        // The file name is joined as it is: the service names its own pictures.
        tiles.append(
            QVariantMap{{QStringLiteral("index"), index++},
                        {QStringLiteral("cardName"), card.title},
                        {QStringLiteral("cardImage"), card.urlImg},
                        {QStringLiteral("cardType"), card.cardType},
                        {QStringLiteral("imageUrl"), m_baseUrl + kCardImagePath + card.urlImg},
                        {QStringLiteral("blocks"), blocks}});
    }
    return tiles;
}

void EKycStepFourPointTwoStore::toggleDetail() {
    m_isShowDetail = !m_isShowDetail;
    emit changed();
}

void EKycStepFourPointTwoStore::onReferralChanged(const QString& text) {
    if (state()->submitRefuses())
        return;
    state()->setDaoNumber(text);
}

void EKycStepFourPointTwoStore::onReferralFocusLost() {
    // The lookup is this page's even when a picker has been opened over it by the time it goes.
    m_debouncer.run([this] {
        auto* page = qobject_cast<NavigatorEntry*>(parent());
        // A page that has left the stack takes its lookup with it, even while a view still draws
        // it on its way out.
        if (page && !page->isOpen())
            return;
        const SendingPage sender = page ? SendingPage(page) : SendingPage::current();
        sender.send([] { return AppScope::instance().get<EKycStepFourNotifier>()->getDAO(); });
    });
}

void EKycStepFourPointTwoStore::onCardChoice(int index) {
    if (state()->submitRefuses())
        return;
    EKycStepFourNotifier* s = state();
    const bool yes = index == 0;
    s->setFourPointTwoValue(QStringLiteral("isRegisterCard"), yes);
    if (yes) {
        s->setFourPointTwoValue(QStringLiteral("isReceiveAtHome"), true);
        s->setReceiveCardAt(0);
    }
    if (s->cards().size() == 1)
        s->setFourPointTwoValue(QStringLiteral("cardRegister"),
                                yes ? s->cards().first().cardType : QString());
    s->setOpenPrimeCard(index);
    s->setErrCardRegister();
}

void EKycStepFourPointTwoStore::onDeliveryChoice(int index) {
    if (state()->submitRefuses())
        return;
    EKycStepFourNotifier* s = state();
    s->setFourPointTwoValue(QStringLiteral("isReceiveAtHome"), index == 0);
    s->setReceiveCardAt(index);
}

void EKycStepFourPointTwoStore::onCardTapped(const QString& cardType) {
    if (state()->submitRefuses())
        return;
    // The page redraws the tiles from the request.
    state()->chooseFourPointTwoValue(QStringLiteral("cardRegister"), cardType);
}

void EKycStepFourPointTwoStore::pickHomeProvince(const EKycSearchableListModel& item) {
    if (state()->submitRefuses())
        return;
    writeHomeLevel(*state(), 0, item);
    state()->setIsReceiveAtCurrentAddressProvinceError();
}

void EKycStepFourPointTwoStore::pickHomeDistrict(const EKycSearchableListModel& item) {
    if (state()->submitRefuses())
        return;
    writeHomeLevel(*state(), 1, item);
    state()->setIsReceiveAtCurrentAddressDistrictError();
}

void EKycStepFourPointTwoStore::pickHomeWard(const EKycSearchableListModel& item) {
    if (state()->submitRefuses())
        return;
    writeHomeLevel(*state(), 2, item);
    state()->setIsReceiveAtCurrentAddressWardError();
}

void EKycStepFourPointTwoStore::editHomeAddress(const QString& text) {
    if (state()->submitRefuses())
        return;
    state()->setFourPointTwoValue(QStringLiteral("receiveAtHomeDetail"), text);
}

void EKycStepFourPointTwoStore::leaveHomeAddress() {
    EKycStepFourNotifier* s = state();
    s->setIsReceiveAtCurrentAddressAddressError(
        s->fourPointTwoRequestModel().receiveAtHomeDetail.isEmpty());
}

void EKycStepFourPointTwoStore::pickBranchProvince(const EKycSearchableListModel& item) {
    if (state()->submitRefuses())
        return;
    writeBranch(*state(), {item.name, item.code, {}, {}, {}, {}, {}});
}

void EKycStepFourPointTwoStore::pickBranchDistrict(const EKycSearchableListModel& item) {
    if (state()->submitRefuses())
        return;
    writeBranch(*state(), {item.name, item.code, {}, {}, {}});
}

void EKycStepFourPointTwoStore::pickBranch(const EKycSearchableListModel& item,
                                           const QString& address, const QString& name) {
    if (state()->submitRefuses())
        return;
    writeBranch(*state(), {item.code, address, name});
    state()->setErrorReceiveCardBrannchCode();
}

void EKycStepFourPointTwoStore::onSubmit() {
    if (state()->isFourPointTwoLoaded())
        state()->startSubmitFourPointTwo();
}

void EKycStepFourPointTwoStore::onBack(NavigatorEntry* entry) {
    EventHelper::registerEventOnly(QStringLiteral("REGISTER_eKYC_VAS_BACK"));
    Navigator* navigator = AppConfig::instance().getBuildContext().navigator;
    if (entry && navigator && navigator->contains(entry))
        openFlowPage(*navigator, FlowPage::StepFourPointOne, {}, entry);
}

} // namespace ekyc
