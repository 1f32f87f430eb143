/*
 * Runs step two of the flow. The customer keeps the phone number as account number, searches
 * special numbers by their ending and picks one, or declines a special number. Each service call
 * marks a PageBusy tied to the sending page, awaits the answer, and acts only if the notifier
 * still exists and the page is still there. A success sends analytics events, clears the state and
 * opens the page that pageAfterChoice derives from lastStep. While a call that moves the step on
 * runs, choosingRefuses rejects the view's inputs.
 */
#include "step_two/ekyc_step_two_notifier.h"

#include "apis/api_error.h"
#include "apis/api_helper.h"
#include "apis/models/request/search_special_account_request_model.h"
#include "apis/models/response/search_special_account_response_model.h"
#include "apis/step_two_api.h"
#include "helpers/app_config.h"
#include "helpers/console.h"
#include "helpers/event_helper.h"
#include "helpers/toast_helper.h"
#include "main/flow_pages.h"
#include "step_one/ekyc_step_one_notifier.h"

#include <QPointer>

#include <array>

namespace ekyc {

namespace {

// An answer counts as accepted only with this exact status; any other status is handled as a
// refusal.
const QString kSuccess = QStringLiteral("SUCCESS");
const QString kNumberInput = QStringLiteral("REGISTER_ESODEP_NUMBER_INPUT");
const QString kNumberInputInsAdj = QStringLiteral("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ");
const QString kChooseAccount = QStringLiteral("REGISTER_ESODEP_CHOOSE_ACCOUNT");
// The choice of a number (the phone number's too) opens the next step when it is accepted, but
// only while the step-two page that made it is still open: the customer may have gone back to
// step one meanwhile.
const QString kSelectCall = QStringLiteral("select/special-account");
const QString kDeclineCall = QStringLiteral("un-selected/special-account");

// Both events get the same length. It is "10" for the phone number, the range text such as "3-6"
// for a search, and empty for a decline.
void sendNumberInputEvents(const QString& accountType, const QString& insAdjAccountType,
                           const QString& accountLength) {
    const QString type = QStringLiteral("account_type");
    const QString length = QStringLiteral("account_length");
    EventHelper::registerEvents(kNumberInput, {{type, accountType}, {length, accountLength}});
    EventHelper::registerEvents(kNumberInputInsAdj,
                                {{type, insAdjAccountType}, {length, accountLength}});
}

QString tabName(int length) {
    // Group 3 also holds the four-digit numbers of the three-digit endings.
    if (length == 3)
        return QStringLiteral("TK 3 - 4 ký tự");
    // Example: 7 gives the label for seven-character numbers.
    return QStringLiteral("TK %1 ký tự").arg(length);
}

// A fee that is not a decimal number is not free: the customer is shown what the service sent.
bool isFreeOfCharge(const QString& fee) {
    bool ok = false;
    // Example: "0" and "0.00" count as free; "" and "abc" fail to parse and count as paid.
    const double value = fee.toDouble(&ok);
    return ok && value == 0.0;
}

} // namespace

bool EKycStepTwoNotifier::isTailNumberMode() const {
    // Any type other than the tail type, including one not known here, is not tail mode.
    return m_specialNumberType == QLatin1String(kTailNumberType);
}

void EKycStepTwoNotifier::setLastStep(const QString& lastStep) {
    m_lastStep = lastStep;
    emit changed();
}

void EKycStepTwoNotifier::setSpecialNumberType(const QString& type) {
    m_specialNumberType = type;
    emit changed();
}

void EKycStepTwoNotifier::setTailNumber(const QString& tailNumber) {
    m_tailNumber = tailNumber;
}

void EKycStepTwoNotifier::setIsLoading(bool isLoading) {
    if (isLoading)
        m_searching.start(nullptr);
    else
        m_searching.clear();
    emit changed();
}

void EKycStepTwoNotifier::setIsLoadingUnselectedAccount(bool isLoading) {
    if (isLoading)
        m_declining.start(nullptr);
    else
        m_declining.clear();
    emit changed();
}

void EKycStepTwoNotifier::setSelectedEKycStepTwoSelectButtonIndex(int index) {
    m_selectedEKycStepTwoSelectButtonIndex = index;
    emit changed();
}

void EKycStepTwoNotifier::setSelectingAccountNumber(const QString& accountNumber) {
    m_selectingAccountNumber = accountNumber;
    emit changed();
}

void EKycStepTwoNotifier::setSelectedTailNumberType(int index) {
    // Indexes outside the four ranges, such as -1 or 4, leave the choice unchanged and send no
    // notification.
    if (index < 0 || index >= 4)
        return;
    m_selectedTailNumberType = index;
    emit changed();
}

void EKycStepTwoNotifier::initTailNumberTypeDropDownButtonList() {
    // Each id equals the entry's position, so an id from the drop-down works directly as a
    // position. The value is the range text sent with the search.
    m_tailNumberTypes = {
        {0, QStringLiteral("3 đến 6 số"), QStringLiteral("3-6")},
        {1, QStringLiteral("7 đến 9 số"), QStringLiteral("7-9")},
        {2, QStringLiteral("10 đến 12 số"), QStringLiteral("10-12")},
        {3, QStringLiteral("13 đến 15 số"), QStringLiteral("13-15")},
    };
}

int EKycStepTwoNotifier::getCurrentSelectedAccountLength() const {
    const int position = m_selectedEKycStepTwoSelectButtonIndex;
    // Example: with tabs for lengths 7 and 9 and index 1, the tab's value "9" gives 9.
    if (position < 0 || position >= m_selectButtons.size())
        return 0;
    bool ok = false;
    const int length = m_selectButtons[position].value.toInt(&ok);
    return ok ? length : 0;
}

void EKycStepTwoNotifier::clearSearchWhenSelectPhoneNumber() {
    // Unlike clearData, this keeps the busy marks and the number being selected, and it notifies.
    m_specialNumberType = QString::fromLatin1(kPhoneNumberType);
    m_tailNumber.clear();
    m_selectedTailNumberType = 0;
    m_accountList.clear();
    m_selectedEKycStepTwoSelectButtonIndex = 0;
    m_selectButtons.clear();
    emit changed();
}

// Unlike clearSearchWhenSelectPhoneNumber, this also ends all three busy marks and clears the
// number being selected. The caller emits afterwards.
void EKycStepTwoNotifier::clearData() {
    m_specialNumberType = QString::fromLatin1(kPhoneNumberType);
    m_tailNumber.clear();
    m_searching.clear();
    m_selectedTailNumberType = 0;
    m_accountList.clear();
    m_declining.clear();
    m_selectedEKycStepTwoSelectButtonIndex = 0;
    m_selectButtons.clear();
    m_selectingAccountNumber.clear();
    m_selecting.clear();
}

int EKycStepTwoNotifier::tailNumberTypeForLength(qsizetype length) {
    // Example: 8 characters give 1 (7 to 9). Fewer than 7 or more than 15 characters give 0, the
    // first range.
    if (length >= 13 && length <= 15)
        return 3;
    if (length >= 10 && length <= 12)
        return 2;
    if (length >= 7 && length <= 9)
        return 1;
    return 0;
}

void EKycStepTwoNotifier::onTailNumberChanged(const QString& text) {
    if (choosingRefuses())
        return;
    setTailNumber(text);
    // The drop-down follows the typed length, overriding a range the customer picked by hand.
    setSelectedTailNumberType(tailNumberTypeForLength(text.size()));
}

void EKycStepTwoNotifier::choosePhoneNumberMode() {
    if (choosingRefuses())
        return;
    setSpecialNumberType(QString::fromLatin1(kPhoneNumberType));
    // The clear also sets the phone type, so changed is emitted twice.
    clearSearchWhenSelectPhoneNumber();
}

void EKycStepTwoNotifier::chooseTailNumberMode() {
    if (choosingRefuses())
        return;
    setSpecialNumberType(QString::fromLatin1(kTailNumberType));
}

void EKycStepTwoNotifier::chooseTailNumberType(const QVariant& id) {
    if (choosingRefuses() || !id.isValid() || id.isNull())
        return;
    // A value that is not a number converts to 0, the first range.
    setSelectedTailNumberType(id.toInt());
}

void EKycStepTwoNotifier::chooseSelectButton(int id) {
    if (choosingRefuses())
        return;
    setSelectedEKycStepTwoSelectButtonIndex(id);
}

bool EKycStepTwoNotifier::choosingRefuses() {
    if (!isChoosing())
        return false;
    // The state has not changed, but the emit makes bindings read it again, so a control that
    // already moved returns to the stored value.
    emit changed();
    return true;
}

QCoro::Task<> EKycStepTwoNotifier::searchSpecialAccount() {
    // The coroutine can outlive the notifier. self then reads null, and each resume point checks
    // it before touching members.
    QPointer<EKycStepTwoNotifier> self(this);
    // The page on top when the call starts is the sender; its presence later decides whether the
    // answer still concerns the customer.
    const SendingPage sender = SendingPage::top();
    std::exception_ptr failure;
    const bool phoneMode = m_specialNumberType == QLatin1String(kPhoneNumberType);
    // The mark starts before the emit, so the view sees isLoading at once, and isChoosing too in
    // phone mode. `call` identifies this run when it is ended.
    const quint64 call = m_searching.start(sender.page());
    m_searchChoosesPhone = phoneMode;
    // Old offers and tabs are cleared first, so a failed or refused search leaves the list empty.
    m_accountList.clear();
    m_selectButtons.clear();
    emit changed();
    // The phone choice goes through the select call, so its presence is checked against the same
    // name as a listed number's choice.
    const QString callName = phoneMode ? kSelectCall : QStringLiteral("search/special-account");
    try {
        if (phoneMode) {
            const QString phone = AppScope::instance().get<EKycStepOneNotifier>()->phoneNumber();
            QCoro::Task<SelectAccountResponseModel> choosing =
                sender.send([&] { return StepTwoApi().selectSpecialAccount(phone, true); });
            const auto answer = co_await std::move(choosing);
            if (!self)
                co_return;
            if (sender.stillThere(callName) && answer.status == kSuccess) {
                sendNumberInputEvents(QStringLiteral("lucky_account"),
                                      QStringLiteral("Phonenumber"), QStringLiteral("10"));
                navigateStep(sender);
            }
        } else {
            SearchSpecialAccountRequestModel request;
            // QList::value gives a default entry, with an empty range, for a position that has
            // none, as before initTailNumberTypeDropDownButtonList has run.
            request.range = m_tailNumberTypes.value(m_selectedTailNumberType).value;
            request.suffix = m_tailNumber;
            request.isPhone = false;
            QCoro::Task<SearchSpecialAccountResponseModel> searching =
                sender.send([&] { return StepTwoApi().searchSpecialAccount(request); });
            const auto answer = co_await std::move(searching);
            if (!self)
                co_return;
            if (!sender.stillThere(callName)) {
                // The numbers found are the searching page's: a step-two page opened since
                // shows its own search, or none.
            } else if (answer.status != kSuccess) {
                // The service client has shown the answer's message.
                emit changed();
            } else {
                sendNumberInputEvents(QStringLiteral("lucky_account"), QStringLiteral("esodep"),
                                      request.range);
                takeSearchAnswer(answer);
            }
        }
    } catch (...) {
        // The exception is held rather than rethrown, so the busy mark below is ended whether the
        // call answered or failed.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        reportFailure(failure, sender, callName);
    // Ended after any report, then announced, so isLoading and isChoosing drop together.
    m_searching.end(call);
    emit changed();
}

void EKycStepTwoNotifier::takeSearchAnswer(const SearchSpecialAccountResponseModel& answer) {
    using Data = SearchSpecialAccountResponseModel::Data;
    // Member pointers indexed by length minus 3: vip3 is at 0 and vip15 at 12.
    static constexpr std::array<QList<DataItem> Data::*, 13> groups{
        &Data::vip3,  &Data::vip4,  &Data::vip5,  &Data::vip6,  &Data::vip7,
        &Data::vip8,  &Data::vip9,  &Data::vip10, &Data::vip11, &Data::vip12,
        &Data::vip13, &Data::vip14, &Data::vip15};
    // Only lengths that have offers get a tab, so tab ids stay consecutive. Example: offers in
    // vip4 and vip7 give tab 0 for length 4 and tab 1 for length 7.
    int tab = 0;
    for (int length = 3; length <= 15; ++length) {
        const QList<DataItem>& items = answer.data.*groups[length - 3];
        if (items.isEmpty())
            continue;
        for (const DataItem& item : items) {
            // Every item gets index 0. The online fee is the fee charged, and the offline fee is
            // the struck-through list price.
            m_accountList.append(
                {0, item.account, item.onlineFeeAmount, item.offlineFeeAmount, length});
        }
        m_selectButtons.append({tab, tabName(length), QString::number(length)});
        ++tab;
    }
    // With no offers, no tab is added and the previous index is kept.
    if (tab > 0)
        m_selectedEKycStepTwoSelectButtonIndex = 0;
    emit changed();
}

QCoro::Task<> EKycStepTwoNotifier::selectSpecialAccount(EKycAccountListModel item) {
    QPointer<EKycStepTwoNotifier> self(this);
    const SendingPage sender = SendingPage::top();
    // Each choice gets its own call id, and only the newest clears the selecting number when it
    // ends.
    const quint64 call = m_selecting.start(sender.page());
    setSelectingAccountNumber(item.accountNumber);
    // The mode is read at start, so the call sends the mode the page showed when the button was
    // pressed.
    const bool isPhone = m_specialNumberType == QLatin1String(kPhoneNumberType);
    try {
        QCoro::Task<SelectAccountResponseModel> choosing = sender.send(
            [&] { return StepTwoApi().selectSpecialAccount(item.accountNumber, isPhone); });
        const auto answer = co_await std::move(choosing);
        if (!self)
            co_return;
        // The row's spinner ends whether or not the sending page is still there, and before any
        // navigation.
        endSelecting(call);
        if (sender.stillThere(kSelectCall) && answer.status == kSuccess) {
            EventHelper::registerEvent(kChooseAccount, QStringLiteral("luckyaccount_paid"),
                                       isFreeOfCharge(item.fee) ? QStringLiteral("no")
                                                                : QStringLiteral("yes"));
            navigateStep(sender);
        }
    } catch (...) {
        // As on the answer path, nothing is touched once the notifier is gone.
        if (!self)
            co_return;
        endSelecting(call);
        reportFailure(std::current_exception(), sender, kSelectCall);
    }
}

QCoro::Task<> EKycStepTwoNotifier::uselectedSpecialAccount() {
    QPointer<EKycStepTwoNotifier> self(this);
    const SendingPage sender = SendingPage::top();
    const quint64 call = m_declining.start(sender.page());
    emit changed();
    try {
        QCoro::Task<StepTwoUnSelectSpecialAccountResponseModal> declining =
            sender.send([] { return StepTwoApi().uselectedSpecialAccount(); });
        const auto answer = co_await std::move(declining);
        if (!self)
            co_return;
        m_declining.end(call);
        emit changed();
        if (sender.stillThere(kDeclineCall) && answer.status == kSuccess) {
            sendNumberInputEvents(QStringLiteral("normal_account"),
                                  QStringLiteral("normal_account"), QString());
            navigateStep(sender);
        }
    } catch (...) {
        if (!self)
            co_return;
        m_declining.end(call);
        emit changed();
        reportFailure(std::current_exception(), sender, kDeclineCall);
    }
}

std::optional<FlowPage> EKycStepTwoNotifier::pageAfterChoice(const QString& lastStep) {
    // Unlike the resume after the OTP check, an empty code goes on to step three: the lead
    // has just made its step-two choice.
    if (lastStep.isEmpty())
        return FlowPage::StepThree;
    // Only the first character picks the case; for 3 and 4 the whole code must match. Example:
    // "2-5" gives step three, "3-3" gives step 4.1, and "3-9" or "5-0" give nothing.
    switch (lastStep.front().unicode()) {
    case u'1':
        return FlowPage::StepTwo;
    case u'2':
        return FlowPage::StepThree;
    case u'3':
        if (lastStep == u"3-0" || lastStep == u"3-1" || lastStep == u"3-2")
            return FlowPage::StepThree;
        if (lastStep == u"3-3")
            return FlowPage::StepFourPointOne;
        return std::nullopt;
    case u'4':
        if (lastStep == u"4-1" || lastStep == u"4-2")
            return FlowPage::StepFourPointTwo;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void EKycStepTwoNotifier::endSelecting(quint64 call) {
    // end returns whether this call still held the mark, so an older choice ending late leaves a
    // newer choice's number in place.
    if (m_selecting.end(call))
        setSelectingAccountNumber(QString());
}

void EKycStepTwoNotifier::navigateStep(const SendingPage& sender) {
    // clearData keeps lastStep, so the code read below is the one the choice was made under.
    clearData();
    // The step-two page stays below the next page (or on top when the code names none): it
    // shows the cleared step, so that nothing of the old search can be sent from it.
    emit changed();
    const std::optional<FlowPage> page = pageAfterChoice(m_lastStep);
    if (!page)
        return;
    Navigator* navigator = sender.moveOn();
    // Without a navigator, the cleared step-two page stays showing, as it does when the code names
    // no page.
    if (!navigator)
        return;
    // A code of step one opens a fresh step-two page, whose own choice goes on with no code.
    QVariantMap arguments;
    if (*page == FlowPage::StepTwo)
        arguments.insert(QStringLiteral("lastStep"), QString());
    openFlowPage(*navigator, *page, arguments);
}

void EKycStepTwoNotifier::search() {
    // A running search refuses a new one even when it is not a phone choice.
    if (choosingRefuses() || isLoading())
        return;
    // The returned task is not awaited; the view does not wait, and the coroutine's own checks
    // handle how it ends.
    searchSpecialAccount();
}

void EKycStepTwoNotifier::select(int position) {
    // `position` indexes the flat list of all tabs' numbers. The item is passed by value, so later
    // clears do not change the call.
    if (choosingRefuses() || position < 0 || position >= m_accountList.size())
        return;
    selectSpecialAccount(m_accountList[position]);
}

void EKycStepTwoNotifier::decline() {
    if (choosingRefuses())
        return;
    uselectedSpecialAccount();
}

void EKycStepTwoNotifier::openFeeDetail() {
    // Does nothing when the build context has no navigator.
    if (Navigator* navigator = AppConfig::instance().getBuildContext().navigator) {
        navigator->push(NavigatorEntry::SeeThrough,
                        Navigator::qmlUrl(QStringLiteral("step_two/fee_modal/FeeDetailModal")));
    }
}

void EKycStepTwoNotifier::printSelectButtons(const QVariantList& tabs) const {
    for (const QVariant& tab : tabs) {
        // A tab with a missing key prints empty text for it.
        const QVariantMap map = tab.toMap();
        Console::print(QStringLiteral("id: ") + map.value(QStringLiteral("id")).toString());
        Console::print(QStringLiteral("name: ") + map.value(QStringLiteral("name")).toString());
        Console::print(QStringLiteral("value: ") + map.value(QStringLiteral("value")).toString());
    }
}

void EKycStepTwoNotifier::reportFailure(std::exception_ptr error, const SendingPage& sender,
                                        const QString& call) {
    // A failure of a page the customer has left shows nothing on the page they went to.
    if (!sender.stillThere(call))
        return;
    try {
        // Rethrowing the stored exception lets its type choose between silence and the generic
        // toast.
        std::rethrow_exception(error);
    } catch (const ServiceCallError&) {
        // The wrapper has shown its toasts for the answer it refused.
    } catch (...) {
        // A transport error or an answer that could not be read has shown nothing yet.
        ToastHelper::showError(ApiHelper::genericErrorText());
    }
}

QVariantList EKycStepTwoNotifier::tailNumberTypesForView() const {
    QVariantList list;
    // The keys match those the drop-down reads: "id", "label" and "value".
    for (const EKycDropDownButtonModel& type : m_tailNumberTypes) {
        list.append(QVariantMap{{QStringLiteral("id"), type.id},
                                {QStringLiteral("label"), type.label},
                                {QStringLiteral("value"), type.value}});
    }
    return list;
}

QVariantList EKycStepTwoNotifier::accountListForView() const {
    QVariantList list;
    // Each item adds its formatted fee texts to the map.
    for (const EKycAccountListModel& item : m_accountList)
        list.append(item.toVariantMap());
    return list;
}

QVariantList EKycStepTwoNotifier::selectButtonsForView() const {
    QVariantList list;
    for (const EKycStepTwoSelectButtonModel& tab : m_selectButtons)
        list.append(tab.toVariantMap());
    return list;
}

} // namespace ekyc
