#include "step_four/ekyc_step_four_point_two_store.h"

#include "apis/api_helper.h"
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

using Request = FourPointTwoRequestModel;

// The code and name of each level of the home-delivery address: province, district, ward.
struct HomeLevel {
    QString Request::*code;
    QString Request::*name;
};
const std::array<HomeLevel, 3> kHomeLevels{
    {{&Request::receiveAtHomeProvinceCode, &Request::receiveAtHomeProvince},
     {&Request::receiveAtHomeDistrictCode, &Request::receiveAtHomeDistrict},
     {&Request::receiveAtHomeWardsCode, &Request::receiveAtHomeWards}}};

void writeHomeLevel(Request& request, std::size_t level, const EKycSearchableListModel& item) {
    for (std::size_t i = level; i < kHomeLevels.size(); ++i) {
        const bool picked = i == level;
        request.*kHomeLevels[i].code = picked ? item.code : QString();
        request.*kHomeLevels[i].name = picked ? item.name : QString();
    }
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
    LoadingOverlay& overlay = LoadingOverlay::current();
    const bool waiting =
        !state()->isFourPointTwoLoaded() && state()->fourPointTwoFailure().isEmpty();
    if (waiting && !overlay.isVisible())
        overlay.showLeavable(this);
    else if (!waiting)
        overlay.release(this);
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
    QString text = QLocale(QLocale::English, QLocale::UnitedStates)
                       .toString(static_cast<qlonglong>(std::nearbyint(value)));
    text.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(' '));
    return text + QLatin1Char(' ') + currency;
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
    state()->setDaoNumber(text);
}

void EKycStepFourPointTwoStore::onReferralFocusLost() {
    m_debouncer.run([] { AppScope::instance().get<EKycStepFourNotifier>()->getDAO(); });
}

void EKycStepFourPointTwoStore::onCardChoice(int index) {
    EKycStepFourNotifier* s = state();
    FourPointTwoRequestModel& request = s->fourPointTwoRequestModel();
    const bool yes = index == 0;
    request.isRegisterCard = yes;
    if (yes) {
        s->setReceiveCardAt(0);
        request.isReceiveAtHome = true;
    }
    s->setOpenPrimeCard(index);
    s->setErrCardRegister();
    if (s->cards().size() == 1)
        request.cardRegister = yes ? s->cards().first().cardType : QString();
}

void EKycStepFourPointTwoStore::onDeliveryChoice(int index) {
    EKycStepFourNotifier* s = state();
    s->setReceiveCardAt(index);
    s->fourPointTwoRequestModel().isReceiveAtHome = index == 0;
}

void EKycStepFourPointTwoStore::onCardTapped(const QString& cardType) {
    state()->fourPointTwoRequestModel().cardRegister = cardType;
}

void EKycStepFourPointTwoStore::pickHomeProvince(const EKycSearchableListModel& item) {
    writeHomeLevel(state()->fourPointTwoRequestModel(), 0, item);
    state()->setIsReceiveAtCurrentAddressProvinceError();
}

void EKycStepFourPointTwoStore::pickHomeDistrict(const EKycSearchableListModel& item) {
    writeHomeLevel(state()->fourPointTwoRequestModel(), 1, item);
    state()->setIsReceiveAtCurrentAddressDistrictError();
}

void EKycStepFourPointTwoStore::pickHomeWard(const EKycSearchableListModel& item) {
    writeHomeLevel(state()->fourPointTwoRequestModel(), 2, item);
    state()->setIsReceiveAtCurrentAddressWardError();
}

void EKycStepFourPointTwoStore::editHomeAddress(const QString& text) {
    state()->fourPointTwoRequestModel().receiveAtHomeDetail = text;
}

void EKycStepFourPointTwoStore::leaveHomeAddress() {
    EKycStepFourNotifier* s = state();
    s->setIsReceiveAtCurrentAddressAddressError(
        s->fourPointTwoRequestModel().receiveAtHomeDetail.isEmpty());
}

void EKycStepFourPointTwoStore::pickBranchProvince(const EKycSearchableListModel& item) {
    Request& request = state()->fourPointTwoRequestModel();
    request.receiveCardBranchProvince = item.name;
    request.receiveCardBranchProvinceCode = item.code;
    request.receiveCardBranchDistrict.clear();
    request.receiveCardBranchDistrictCode.clear();
    request.receiveCardBranchCode.clear();
    request.receiveCardBranchAddress.clear();
    request.receiveCardBranchName.clear();
}

void EKycStepFourPointTwoStore::pickBranchDistrict(const EKycSearchableListModel& item) {
    Request& request = state()->fourPointTwoRequestModel();
    request.receiveCardBranchDistrict = item.name;
    request.receiveCardBranchDistrictCode = item.code;
    request.receiveCardBranchCode.clear();
    request.receiveCardBranchAddress.clear();
    request.receiveCardBranchName.clear();
}

void EKycStepFourPointTwoStore::pickBranch(const EKycSearchableListModel& item,
                                           const QString& address, const QString& name) {
    Request& request = state()->fourPointTwoRequestModel();
    request.receiveCardBranchCode = item.code;
    request.receiveCardBranchAddress = address;
    request.receiveCardBranchName = name;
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
