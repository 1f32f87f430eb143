/*
 * Runs the step-4.2 page of EKycStepFourNotifier. Opening the page clears its request and error
 * state. It then starts the lead load and the card-offer load as coroutines, and each coroutine
 * drops its answer unless it is still the latest load of the same run. applyLeadInfo42 turns the
 * lead record into a FourPointTwoRequestModel but keeps every field whose name the setters have
 * put in m_chosen42. validateFourPointTwo fills the page's error fields and gates
 * submitFourPointTwo, which trims a copy of the request by the card choice and moves on to the
 * confirmation page on SUCCESS. From there registerOTPFinalStep leads to the OTP page.
 */
#include "apis/api_error.h"
#include "apis/api_helper.h"
#include "apis/step_four_api.h"
#include "ekyc_otp/ekyc_otp_page_state.h"
#include "helpers/app_config.h"
#include "helpers/event_helper.h"
#include "helpers/module_run.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/navigator.h"
#include "step_four/ekyc_step_four_confirm_state.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_one/ekyc_step_one_notifier.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include <utility>

namespace ekyc {

namespace {

const QString kSuccess = QStringLiteral("SUCCESS");
const QString kEnterEmail = QStringLiteral("Vui lòng nhập địa chỉ email");
const QString kInvalidEmail = QStringLiteral("Địa chỉ email không hợp lệ");
const QString kEnterUserName = QStringLiteral("Vui lòng nhập tên đăng nhập");

// The build context may hold no navigator, so every caller checks the pointer before pushing.
Navigator* stack() {
    return AppConfig::instance().getBuildContext().navigator;
}

// -1 not chosen, 0 yes, 1 no: the choice buttons' view of a request boolean.
int choiceOf(const std::optional<bool>& value) {
    if (!value)
        return -1;
    return *value ? 0 : 1;
}

// The request's text and yes/no fields by name, for the pages that write them one by one.
QString* textField(FourPointTwoRequestModel& r, const QString& name) {
    // Built once as a table of pointers to members. A name not in the table makes textField return
    // null, and callers then try choiceField.
    static const QList<std::pair<QString, QString FourPointTwoRequestModel::*>> fields{
        {QStringLiteral("answerQuestion"), &FourPointTwoRequestModel::answerQuestion},
        {QStringLiteral("cardRegister"), &FourPointTwoRequestModel::cardRegister},
        {QStringLiteral("daoCode"), &FourPointTwoRequestModel::daoCode},
        {QStringLiteral("email"), &FourPointTwoRequestModel::email},
        {QStringLiteral("emailRegisterQel"), &FourPointTwoRequestModel::emailRegisterQel},
        {QStringLiteral("receiveAtHomeDetail"), &FourPointTwoRequestModel::receiveAtHomeDetail},
        {QStringLiteral("receiveAtHomeDistrict"), &FourPointTwoRequestModel::receiveAtHomeDistrict},
        {QStringLiteral("receiveAtHomeDistrictCode"),
         &FourPointTwoRequestModel::receiveAtHomeDistrictCode},
        {QStringLiteral("receiveAtHomeProvince"), &FourPointTwoRequestModel::receiveAtHomeProvince},
        {QStringLiteral("receiveAtHomeProvinceCode"),
         &FourPointTwoRequestModel::receiveAtHomeProvinceCode},
        {QStringLiteral("receiveAtHomeWards"), &FourPointTwoRequestModel::receiveAtHomeWards},
        {QStringLiteral("receiveAtHomeWardsCode"),
         &FourPointTwoRequestModel::receiveAtHomeWardsCode},
        {QStringLiteral("receiveCardBranchCode"), &FourPointTwoRequestModel::receiveCardBranchCode},
        {QStringLiteral("secretQuestion"), &FourPointTwoRequestModel::secretQuestion},
        {QStringLiteral("userNameRegisterQel"), &FourPointTwoRequestModel::userNameRegisterQel},
        {QStringLiteral("receiveCardBranchAddress"),
         &FourPointTwoRequestModel::receiveCardBranchAddress},
        {QStringLiteral("receiveCardBranchProvince"),
         &FourPointTwoRequestModel::receiveCardBranchProvince},
        {QStringLiteral("receiveCardBranchProvinceCode"),
         &FourPointTwoRequestModel::receiveCardBranchProvinceCode},
        {QStringLiteral("receiveCardBranchDistrict"),
         &FourPointTwoRequestModel::receiveCardBranchDistrict},
        {QStringLiteral("receiveCardBranchDistrictCode"),
         &FourPointTwoRequestModel::receiveCardBranchDistrictCode},
        {QStringLiteral("receiveCardBranchName"), &FourPointTwoRequestModel::receiveCardBranchName},
    };
    // Linear search over about twenty entries. The pointer returned points into the request the
    // caller passed, not into a copy.
    for (const auto& [key, member] : fields)
        if (key == name)
            return &(r.*member);
    return nullptr;
}

// Covers only the three yes/no fields of the request. Any other name yields null.
std::optional<bool>* choiceField(FourPointTwoRequestModel& r, const QString& name) {
    if (name == QLatin1String("isReceiveAtHome"))
        return &r.isReceiveAtHome;
    if (name == QLatin1String("isRegisterCard"))
        return &r.isRegisterCard;
    if (name == QLatin1String("isRegisterCardVirtual"))
        return &r.isRegisterCardVirtual;
    return nullptr;
}

} // namespace

// The const_cast only lets the reading path reuse the non-const lookups; nothing is written here.
// A text field comes back as a string and a set choice as a bool. An unset choice comes back as an
// invalid QVariant, so an unset isRegisterCard reads as QVariant() while false reads as
// QVariant(false).
QVariant EKycStepFourNotifier::fourPointTwoValue(const QString& field) const {
    auto& request = const_cast<FourPointTwoRequestModel&>(m_fourPointTwoRequestModel);
    if (const QString* text = textField(request, field))
        return *text;
    if (const std::optional<bool>* choice = choiceField(request, field))
        return *choice ? QVariant(**choice) : QVariant();
    qWarning("unknown step-4.2 request field %s", qPrintable(field));
    return {};
}

// Does not notify; chooseFourPointTwoValue adds that. A null or invalid value resets a yes/no
// field to not chosen. The name goes into m_chosen42 only for a known field, and from then on
// applyLeadInfo42 keeps the customer's value.
void EKycStepFourNotifier::setFourPointTwoValue(const QString& field, const QVariant& value) {
    if (submitRefuses())
        return;
    if (QString* text = textField(m_fourPointTwoRequestModel, field)) {
        *text = value.toString();
    } else if (std::optional<bool>* choice = choiceField(m_fourPointTwoRequestModel, field)) {
        if (value.isValid() && !value.isNull())
            *choice = value.toBool();
        else
            choice->reset();
    } else {
        qWarning("unknown step-4.2 request field %s", qPrintable(field));
        return;
    }
    m_chosen42.insert(field);
}

void EKycStepFourNotifier::chooseFourPointTwoValue(const QString& field, const QVariant& value) {
    setFourPointTwoValue(field, value);
    notify();
}

// Index 0 means yes, so isRegisterCardVirtual becomes true only for 0. The early submitRefuses
// check also keeps the index and error setters from running during a submit.
void EKycStepFourNotifier::chooseOpenVirtualCard(int index) {
    if (submitRefuses())
        return;
    setFourPointTwoValue(QStringLiteral("isRegisterCardVirtual"), index == 0);
    setOpenVirtualCard(index);
    setErrorVirtualCard();
}

void EKycStepFourNotifier::openFourPointTwo() {
    // A page opened again starts as the first one did, not from what the customer left on the
    // page before: the lead record presets it. Until then (or when it fails) nothing of the
    // earlier page is shown as chosen, typed or wrong.
    m_chosen42.clear();
    // A value-initialised request leaves every text empty and every yes/no field unset.
    m_fourPointTwoRequestModel = {};
    // -1 is the not-chosen state that choiceOf also uses, and validateFourPointTwo reports it as
    // missing.
    m_openPrimeCard = -1;
    m_openVirtualCard = -1;
    m_receiveCardAt = 0;
    m_shouldEnableUserNameRegisterQel = true;
    m_daoNumber.clear();
    m_daoName.clear();
    m_errorDao.clear();
    m_errorEmail.clear();
    m_errorUserName.clear();
    m_errCardRegister.clear();
    m_errorVirtualCard.clear();
    m_errorAnswer.clear();
    m_errorReceiveCardBrannchCode = false;
    m_isReceiveAtCurrentAddressProvinceError = false;
    m_isReceiveAtCurrentAddressDistrictError = false;
    m_isReceiveAtCurrentAddressWardError = false;
    m_isReceiveAtCurrentAddressAddressError = false;
    // The lead load and the card load both start here and neither is awaited, so their answers may
    // arrive in either order.
    loadLeadInfo42();
    getListCards();
}

void EKycStepFourNotifier::retryFourPointTwo() {
    // Only what failed or has not finished is loaded again. A lead that is still loading is
    // started anew, and the older load then sees a newer counter and drops its answer.
    const bool cardsFailed = m_cardsFailed;
    if (!m_isFourPointTwoLoaded)
        loadLeadInfo42();
    if (cardsFailed)
        getListCards();
    notify();
}

QString EKycStepFourNotifier::fourPointTwoFailure() const {
    // The service layer may have shown a toast, or nothing at all (a dropped connection, a body
    // that is no answer, no answer in time): the page says it and offers to try again.
    return m_leadFailed42 || m_cardsFailed ? ApiHelper::genericErrorText() : QString();
}

void EKycStepFourNotifier::applyLeadInfo42(LeadInfoResponseModel answer) {
    m_leadInfoResponseModel = std::move(answer);
    const LeadInfoResponseModel::Data& data = m_leadInfoResponseModel.data;
    const auto isChosen = [this](const char* name) {
        return m_chosen42.contains(QLatin1String(name));
    };

    // Only an explicit false from the lead gives 1; true or unset gives 0. So validateFourPointTwo
    // checks the home address unless the lead said false.
    if (!isChosen("receiveCardAt"))
        m_receiveCardAt = data.isReceiveAtHome == std::optional<bool>(false) ? 1 : 0;
    // "19655" is the partner channel's code: the introducer is the referrer to show.
    const QString referral =
        data.daoCode == QLatin1String("19655") ? data.introducer : data.daoCode;
    // The sign-in name comes from the lead's own field when the lead says one exists; otherwise
    // the phone number is preset.
    const QString userName = data.isDAXUserNamelExist ? data.userNameRegisterQel : data.phone;

    // A fresh request is built, so any field not copied below starts empty instead of keeping the
    // previous page's value.
    FourPointTwoRequestModel request;
    request.answerQuestion = data.answerQuestion;
    request.cardRegister = data.cardRegister;
    request.email = data.email;
    request.emailRegisterQel = data.emailRegisterQel;
    request.isReceiveAtHome = data.isReceiveAtHome;
    request.isRegisterCard = data.isRegisterCard;
    request.isRegisterCardVirtual = data.isRegisterCardVirtual;
    request.secretQuestion = data.secretQuestion;
    request.receiveCardBranchCode = data.receiveCardBranchCode;
    request.receiveCardBranchAddress = data.receiveCardBranchAddress;
    request.receiveCardBranchProvince = data.receiveCardBranchProvince;
    request.receiveCardBranchProvinceCode = data.receiveCardBranchProvinceCode;
    request.receiveCardBranchDistrict = data.receiveCardBranchDistrict;
    request.receiveCardBranchDistrictCode = data.receiveCardBranchDistrictCode;
    request.receiveCardBranchName = data.receiveCardBranchName;
    // A DAO code the customer typed wins over the lead's referral code.
    request.daoCode = isChosen("daoNumber") ? m_daoNumber : referral;
    request.userNameRegisterQel = userName;
    // When isUseCurAddress is set, the delivery address is taken from the residential fields;
    // otherwise it comes from the current-address fields.
    if (data.isUseCurAddress) {
        request.receiveAtHomeDetail = data.residentialAddress;
        request.receiveAtHomeDistrict = data.residentialDistrict;
        request.receiveAtHomeDistrictCode = data.residentialDistrictCode;
        request.receiveAtHomeProvince = data.residentialProvince;
        request.receiveAtHomeProvinceCode = data.residentialProvinceCode;
        request.receiveAtHomeWards = data.residentialWard;
        request.receiveAtHomeWardsCode = data.residentialWardCode;
    } else {
        request.receiveAtHomeDetail = data.currentAddress;
        request.receiveAtHomeDistrict = data.currentDistrict;
        request.receiveAtHomeDistrictCode = data.currentDistrictCode;
        request.receiveAtHomeProvince = data.currentProvince;
        request.receiveAtHomeProvinceCode = data.currentProvinceCode;
        request.receiveAtHomeWards = data.currentWard;
        request.receiveAtHomeWardsCode = data.currentWardCode;
    }
    // What the customer chose on the page before this answer stays chosen.
    for (const QString& field : std::as_const(m_chosen42)) {
        if (QString* text = textField(request, field))
            *text = *textField(m_fourPointTwoRequestModel, field);
        else if (std::optional<bool>* choice = choiceField(request, field))
            *choice = *choiceField(m_fourPointTwoRequestModel, field);
    }
    m_fourPointTwoRequestModel = std::move(request);
    // Runs after the request is replaced, so it checks the lead's cardRegister against the offers
    // already held.
    preselectCard();

    setShouldEnableUserNameRegisterQel(data.isDAXUserNamelExist);
    if (!isChosen("daoNumber"))
        m_daoNumber = referral;
    if (!isChosen("openPrimeCard"))
        m_openPrimeCard = choiceOf(data.isRegisterCard);
    if (!isChosen("openVirtualCard"))
        m_openVirtualCard = choiceOf(data.isRegisterCardVirtual);
}

// Fills the page from data already in hand, with no service call. The cards are stored before the
// lead so that preselectCard, run inside applyLeadInfo42, can choose from them.
void EKycStepFourNotifier::presetFourPointTwo(const LeadInfoResponseModel& lead,
                                              const QList<ProvinceInfos>& provinces,
                                              const QList<ProvinceInfos>& provincesHasBranch,
                                              const QList<EKycCard>& cards) {
    m_cards = cards;
    applyLeadInfo42(lead);
    m_provinceInfos = provinces;
    m_provinceInfosHasBrannch = provincesHasBranch;
    m_isFourPointTwoLoaded = true;
    notify();
}

QCoro::Task<> EKycStepFourNotifier::loadLeadInfo42() {
    m_isFourPointTwoLoaded = false;
    m_leadFailed42 = false;
    // Each call takes a new number. After open and then retry, load 1 compares against
    // m_leadLoads42 == 2 and stops.
    const quint64 load = ++m_leadLoads42;
    QPointer<EKycStepFourNotifier> self = this;
    // Every call of the load is the loading page's, also those sent after the customer left it.
    const SendingPage sender = SendingPage::current();
    // Only the latest load of this customer's run writes what it read or failed to read.
    const auto current = [&] { return self && load == m_leadLoads42 && !sender.runEnded(); };
    try {
        QCoro::Task<LeadInfoResponseModel> leadCall =
            sender.send([] { return StepFourApi().getLeadInfo42(); });
        LeadInfoResponseModel lead = co_await std::move(leadCall);
        if (!current())
            co_return;
        // The lead is applied before the province lists are requested, but the page reports ready
        // only after both lists have arrived.
        applyLeadInfo42(std::move(lead));

        // The two province lists are requested one after the other; each await is followed by the
        // staleness check.
        QCoro::Task<ProvinceResponseModel> withoutCall =
            sender.send([] { return StepFourApi().getProvinceNotHasBranch(); });
        ProvinceResponseModel without = co_await std::move(withoutCall);
        if (!current())
            co_return;
        m_provinceInfos = std::move(without.data.provinceInfos);
        QCoro::Task<ProvinceResponseModel> withCall =
            sender.send([] { return StepFourApi().getProvinceHasBranch(); });
        ProvinceResponseModel with = co_await std::move(withCall);
        if (!current())
            co_return;
        m_provinceInfosHasBrannch = std::move(with.data.provinceInfos);

        m_isFourPointTwoLoaded = true;
        // The DAO lookup is sent through the same page sender and is not awaited. Email is
        // validated at once, so a preset address shows its error state.
        sender.send([this] { return getDAO(); });
        validateEmail();
    } catch (...) {
        // The page stays not ready, says so and offers to try again.
        if (current()) {
            m_leadFailed42 = true;
            notify();
        }
    }
}

QCoro::Task<> EKycStepFourNotifier::getListCards() {
    // Unlike the lead load, this does not clear m_cards first; the earlier offers stay until an
    // answer replaces them.
    const quint64 load = ++m_cardLoads;
    m_cardsFailed = false;
    QPointer<EKycStepFourNotifier> self = this;
    const quint64 run = ModuleRun::instance().current();
    // Only the latest load of this customer's run writes what it read or failed to read.
    const auto current = [&] {
        return self && load == m_cardLoads && ModuleRun::instance().isCurrent(run);
    };
    CardInfoResponseModel answer;
    try {
        QCoro::Task<CardInfoResponseModel> call = StepFourApi().getListCards();
        answer = co_await std::move(call);
    } catch (...) {
        // The offers stay as they were; without any, the card picker would wait for good.
        if (current()) {
            m_cardsFailed = true;
            notify();
        }
        co_return;
    }
    if (!current())
        co_return;
    m_cards = std::move(answer.data.lstCard);
    // An empty answer is stored as it is, and the method returns without preselecting a card.
    if (m_cards.isEmpty())
        co_return;
    preselectCard();
    notify();
}

void EKycStepFourNotifier::preselectCard() {
    // The lead and the offers arrive in either order; both arrivals apply the same rule, so the
    // result does not depend on which came last.
    // A product the customer picked (or, with one product, declined) stays as it is.
    if (m_cards.isEmpty() || m_chosen42.contains(QStringLiteral("cardRegister")))
        return;
    // The request's card is kept when it matches an offered cardType. Otherwise, empty included,
    // the first offer is taken. With offers [A, B], a lead card B stays B, while a lead card C or
    // an empty one becomes A.
    QString& chosen = m_fourPointTwoRequestModel.cardRegister;
    for (const EKycCard& card : std::as_const(m_cards))
        if (!chosen.isEmpty() && card.cardType == chosen)
            return;
    chosen = m_cards.first().cardType;
}

// A plain-call entry that starts the lookup coroutine without awaiting it.
void EKycStepFourNotifier::startGetDAO() {
    getDAO();
}

QCoro::Task<> EKycStepFourNotifier::getDAO() {
    // Name and error are cleared and drawn before the call, so a stale name never shows beside a
    // newly typed code.
    const quint64 lookup = ++m_daoLookups;
    m_errorDao.clear();
    m_daoName.clear();
    notify();
    QPointer<EKycStepFourNotifier> self = this;
    const quint64 run = ModuleRun::instance().current();
    const QString code = m_daoNumber;
    // Only codes of 4 to 6 characters are looked up. For example, "123" skips the call and is
    // copied into the request with no name and no error.
    if (code.size() >= 4 && code.size() <= 6) {
        // Typed text is encoded so that it stays one query value; digits pass unchanged.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(code));
        DAOResponseModel answer;
        try {
            QCoro::Task<DAOResponseModel> call = StepFourApi().getDAO(encoded);
            answer = co_await std::move(call);
        } catch (...) {
            co_return; // no name, no error text, the code is not taken over
        }
        // A newer lookup, a destroyed notifier or a new run drops this answer, and the request
        // keeps its earlier daoCode.
        if (!self || lookup != m_daoLookups || !ModuleRun::instance().isCurrent(run))
            co_return;
        m_daoName = answer.data.name;
        // An empty name in the answer marks the code as wrong.
        if (m_daoName.isEmpty())
            m_errorDao = QStringLiteral("Mã DAO Không chính xác");
    }
    // The code reaches the request only after a finished lookup or a skipped one; a failed or
    // stale call never gets here.
    m_fourPointTwoRequestModel.daoCode = m_daoNumber;
    notify();
}

bool EKycStepFourNotifier::isEmailValid(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^[a-z0-9_.-]{5,32}@[a-z0-9]{2,}(\\.[a-z0-9]{2,4}){1,2}$"));
    return pattern.match(text).hasMatch();
}

// Always notifies, so the page redraws even when the error text did not change.
void EKycStepFourNotifier::validateEmail() {
    const QString& email = m_fourPointTwoRequestModel.email;
    if (email.isEmpty())
        m_errorEmail = kEnterEmail;
    else if (!isEmailValid(email))
        m_errorEmail = kInvalidEmail;
    else
        m_errorEmail.clear();
    notify();
}

// Allows 6 to 50 characters drawn from letters, digits and @_.-. Returns the result as well as
// setting the error text.
bool EKycStepFourNotifier::validateUsernameQel() {
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9@_.-]{6,50}$"));
    const QString& name = m_fourPointTwoRequestModel.userNameRegisterQel;
    bool valid = false;
    if (name.isEmpty())
        m_errorUserName = kEnterUserName;
    else if (name.size() < 6 || !pattern.match(name).hasMatch())
        m_errorUserName = QStringLiteral("Vui lòng nhập đúng định dạng và từ 6 đến 50 ký tự");
    else {
        m_errorUserName.clear();
        valid = true;
    }
    notify();
    return valid;
}

// Checks every rule instead of stopping at the first failure, so all errors show together,
// followed by one toast.
bool EKycStepFourNotifier::validateFourPointTwo() {
    const FourPointTwoRequestModel& request = m_fourPointTwoRequestModel;
    bool valid = true;
    if (request.userNameRegisterQel.isEmpty()) {
        m_errorUserName = kEnterUserName;
        valid = false;
    }
    if (request.email.isEmpty()) {
        m_errorEmail = kEnterEmail;
        valid = false;
    } else if (!isEmailValid(request.email)) {
        m_errorEmail = kInvalidEmail;
        valid = false;
    } else {
        m_errorEmail.clear();
    }
    // The card dialog is pushed only when a card is requested, more than one offer exists and none
    // is set. With a single offer an empty card passes this check.
    if (request.isRegisterCard == std::optional<bool>(true) && m_cards.size() > 1 &&
        request.cardRegister.isEmpty()) {
        if (Navigator* navigator = stack())
            navigator->push(NavigatorEntry::Dialog,
                            Navigator::qmlUrl(QStringLiteral("step_four/EKycChooseCardDialog")));
        valid = false;
    }
    // Runs again after the empty check above and overwrites m_errorUserName with the more specific
    // text.
    if (!validateUsernameQel())
        valid = false;
    if (m_openPrimeCard == -1) {
        m_errCardRegister = QStringLiteral("Quý khách vui lòng lựa chọn mở thẻ hoặc không");
        valid = false;
    }
    // 0 means the customer chose to open a card. The virtual-card choice, the answer and the home
    // address are required only then.
    if (m_openPrimeCard == 0) {
        if (m_openVirtualCard == -1) {
            m_errorVirtualCard =
                QStringLiteral("Quý khách vui lòng lựa chọn mở thẻ phi vật lý (Thẻ ảo) hoặc không");
            valid = false;
        } else {
            m_errorVirtualCard.clear();
        }
        if (request.answerQuestion.isEmpty()) {
            m_errorAnswer = QStringLiteral("Vui lòng nhập câu trả lời");
            valid = false;
        } else {
            m_errorAnswer.clear();
        }
        if (m_receiveCardAt == 0) {
            // Only raises flags and never clears them here, so a flag set earlier stays set until
            // openFourPointTwo resets it.
            const auto raise = [&valid](bool& flag, const QString& value) {
                if (value.isEmpty()) {
                    flag = true;
                    valid = false;
                }
            };
            raise(m_isReceiveAtCurrentAddressProvinceError, request.receiveAtHomeProvinceCode);
            raise(m_isReceiveAtCurrentAddressDistrictError, request.receiveAtHomeDistrictCode);
            raise(m_isReceiveAtCurrentAddressWardError, request.receiveAtHomeWardsCode);
            raise(m_isReceiveAtCurrentAddressAddressError, request.receiveAtHomeDetail);
        }
    }
    // The branch code is required whatever the card choice.
    m_errorReceiveCardBrannchCode = request.receiveCardBranchCode.isEmpty();
    if (m_errorReceiveCardBrannchCode)
        valid = false;
    notify();
    if (!valid)
        ToastHelper::show(QStringLiteral("Vui lòng kiểm tra lại thông tin đã nhập"));
    return valid;
}

void EKycStepFourNotifier::startSubmitFourPointTwo() {
    if (submitRefuses())
        return;
    submitFourPointTwo();
}

QCoro::Task<> EKycStepFourNotifier::submitFourPointTwo() {
    if (!validateFourPointTwo())
        co_return;
    // Works on a copy, so the page's request keeps its email and the fields cleared below.
    FourPointTwoRequestModel sent = m_fourPointTwoRequestModel;
    sent.daoCode = m_daoNumber;
    // The email is sent under emailRegisterQel, and the email field itself goes out empty.
    sent.emailRegisterQel = sent.email;
    sent.email.clear();
    // Unset counts as with card; only an explicit false means no card.
    const bool withCard = sent.isRegisterCard != std::optional<bool>(false);
    // With a card, the question sent is the one the page shows: its first for a code it does
    // not offer (none included). Without one the question is not shown and the lead's is sent.
    static const QStringList questions{QStringLiteral("SQM"), QStringLiteral("SQS")};
    // For example, with a card and an empty or unknown secretQuestion, "SQM" is sent.
    if (withCard && !questions.contains(sent.secretQuestion))
        sent.secretQuestion = questions.first();
    // Without a card the card, answer and delivery fields are cleared, while secretQuestion keeps
    // the lead's value.
    if (!withCard) {
        sent.isRegisterCardVirtual = false;
        sent.isReceiveAtHome = false;
        sent.cardRegister.clear();
        sent.answerQuestion.clear();
        sent.receiveAtHomeDetail.clear();
        sent.receiveAtHomeDistrict.clear();
        sent.receiveAtHomeDistrictCode.clear();
        sent.receiveAtHomeProvince.clear();
        sent.receiveAtHomeProvinceCode.clear();
        sent.receiveAtHomeWards.clear();
        sent.receiveAtHomeWardsCode.clear();
    }
    const QString answer = withCard ? QStringLiteral("Yes") : QStringLiteral("No");
    EventHelper::registerEvent(QStringLiteral("REGISTER_eKYC_VAS"), QStringLiteral("card_active"),
                               answer);
    EventHelper::registerEvent(QStringLiteral("REGISTER_eKYC_VAS_INSIDER"),
                               QStringLiteral("IDC_issue"), answer);

    QPointer<EKycStepFourNotifier> self = this;
    const SendingPage sender = SendingPage::top();
    // The token returned here is handed back to end() once the call is over.
    const quint64 busy = m_submitting.start(sender.page());
    notify();
    const QString callName = QStringLiteral("stepFourSubmit");
    try {
        QCoro::Task<BaseResponseModel> call =
            sender.send([&] { return StepFourApi().submitFourPointTwo(std::move(sent)); });
        const BaseResponseModel result = co_await std::move(call);
        // If the notifier was destroyed during the await, no member is touched.
        if (!self)
            co_return;
        // Not over step 4.1 when the customer has gone back to it meanwhile.
        if (sender.stillThere(callName) && result.status == kSuccess)
            if (Navigator* navigator = sender.moveOn())
                EKycStepFourConfirmState::open(*navigator);
    } catch (const ServiceCallError&) {
        // The service layer has shown the generic text.
        if (self)
            sender.stillThere(callName);
    } catch (...) {
        if (self && sender.stillThere(callName))
            ToastHelper::show(ApiHelper::genericErrorText());
    }
    // Reached after success or either failure, so the busy state is always released while the
    // notifier lives.
    if (self) {
        m_submitting.end(busy);
        notify();
    }
}

void EKycStepFourNotifier::startRegisterOTPFinalStep() {
    // Ignores repeated taps while a registration is running.
    if (isRegisteringOtp())
        return;
    registerOTPFinalStep();
}

QCoro::Task<> EKycStepFourNotifier::registerOTPFinalStep() {
    QPointer<EKycStepFourNotifier> self = this;
    const SendingPage sender = SendingPage::top();
    const quint64 busy = m_registeringOtp.start(sender.page());
    notify();
    const QString callName = QStringLiteral("registerOTP");
    try {
        QCoro::Task<StepOneResponseModel> call =
            sender.send([] { return StepFourApi().registerOTPFinalStep(); });
        const StepOneResponseModel answer = co_await std::move(call);
        if (!self)
            co_return;
        m_registeringOtp.end(busy);
        // Only from the confirmation page: the customer may have left it meanwhile.
        if (sender.stillThere(callName) && answer.status == kSuccess) {
            // The session token is handed to the step-one notifier before the OTP page opens.
            AppScope::instance().get<EKycStepOneNotifier>()->setSessionToConfirmed(
                answer.data.sessionToConfirmed);
            if (Navigator* navigator = sender.moveOn())
                EKycOtpPageState::open(*navigator, QStringLiteral("OTP_STEP_FOUR"),
                                       QStringLiteral("LEAD-01"));
        }
    } catch (const ServiceCallError&) {
        // The service layer has shown the generic text.
        if (self)
            sender.stillThere(callName);
    } catch (...) {
        if (self && sender.stillThere(callName))
            ToastHelper::show(ApiHelper::genericErrorText());
    }
    if (!self)
        co_return;
    m_registeringOtp.end(busy);
    notify();
}

QCoro::Task<> EKycStepFourNotifier::logEventEkycSuccess(QString accountNumber,
                                                        QString transactionId) {
    // Fetches the step-4.1 lead only to read isEtb. There is no staleness or failure guard around
    // this call.
    QCoro::Task<LeadInfoResponseModel41> call = StepFourApi().getLeadInfo41();
    const LeadInfoResponseModel41 lead = co_await std::move(call);
    // isEtb equal to "true" in any letter case gives "no"; any other value gives "yes".
    const QString customerType = lead.data.isEtb.toLower() == QLatin1String("true")
                                     ? QStringLiteral("no")
                                     : QStringLiteral("yes");
    // An empty number gives "esothuong", and ten characters starting with '0' give "phonenumber";
    // for example "0912345678" gives "phonenumber" and "12345" gives "esodep".
    QString accountType = QStringLiteral("esodep");
    if (accountNumber.isEmpty())
        accountType = QStringLiteral("esothuong");
    else if (accountNumber.size() == 10 && accountNumber.startsWith(QLatin1Char('0')))
        accountType = QStringLiteral("phonenumber");
    EventHelper::registerEvents(QStringLiteral("REGISTER_eKYC_SUCCESS"),
                                {{QStringLiteral("cus_type"), customerType},
                                 {QStringLiteral("account_type"), accountType},
                                 {QStringLiteral("transactionid"), transactionId}});
}

} // namespace ekyc
