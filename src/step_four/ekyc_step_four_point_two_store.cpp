#include "step_four/ekyc_step_four_point_two_store.h"

#include "apis/api_helper.h"
#include "helpers/app_config.h"
#include "helpers/event_helper.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/loading_overlay.h"
#include "step_four/ekyc_step_four_notifier.h"

#include <QLocale>
#include <QVariantMap>

#include <cmath>

namespace ekyc {

EKycStepFourPointTwoStore::EKycStepFourPointTwoStore(QObject* parent)
    : QObject(parent) {
    // The address is known at once here; the page still waits for it before the single card.
    m_baseUrl = ApiHelper().getUrl();
    m_isBaseUrlLoaded = true;
    connect(state(), &EKycStepFourNotifier::changed, this, [this] {
        syncOverlay();
        emit changed();
    });
}

void EKycStepFourPointTwoStore::syncOverlay() {
    // The overlay covers the page until the lead, the provinces and the branches arrived.
    LoadingOverlay& overlay = LoadingOverlay::current();
    const bool ready = state()->isFourPointTwoLoaded();
    if (ready && overlay.isVisible())
        overlay.hide();
    else if (!ready && !overlay.isVisible())
        overlay.show();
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
