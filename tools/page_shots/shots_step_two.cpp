#include "page_shots.h"

#include "apis/models/response/search_special_account_response_model.h"
#include "main/app_scope.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_two/ekyc_step_two_notifier.h"

#include <QQuickItem>

namespace {

using ekyc::shots::ShotContext;

ekyc::EKycStepTwoNotifier* stepTwo() {
    auto* phone = ekyc::AppScope::instance().get<ekyc::EKycStepOneNotifier>();
    phone->setPhoneNumber(QStringLiteral("0912345678"));
    return ekyc::AppScope::instance().get<ekyc::EKycStepTwoNotifier>();
}

ekyc::DataItem offer(const QString& account, const QString& fee, const QString& listPrice) {
    ekyc::DataItem item;
    item.account = account;
    item.onlineFeeAmount = fee;
    item.offlineFeeAmount = listPrice;
    return item;
}

using Offered = ekyc::SearchSpecialAccountResponseModel::Data;

// The tail mode after a search for this ending that offered these numbers.
ekyc::EKycStepTwoNotifier* searchedFor(const QString& ending, const Offered& offered) {
    auto* state = stepTwo();
    state->initTailNumberTypeDropDownButtonList();
    state->setSpecialNumberType(QString::fromLatin1(ekyc::EKycStepTwoNotifier::kTailNumberType));
    state->onTailNumberChanged(ending);
    ekyc::SearchSpecialAccountResponseModel answer;
    answer.status = QStringLiteral("SUCCESS");
    answer.data = offered;
    state->takeSearchAnswer(answer);
    return state;
}

// The tail mode after a search for "686868" that offered numbers of lengths 6, 10 and 12.
ekyc::EKycStepTwoNotifier* searched() {
    Offered offered;
    offered.vip6 = {offer("686868", "1500000", "3000000"), offer("686869", "0", "50000")};
    offered.vip10 = {offer("1234686868", "0", "0"), offer("9999686868", "25000000", "30000000")};
    offered.vip12 = {offer("000000686868", "abc", "120000000")};
    return searchedFor(QStringLiteral("686868"), offered);
}

// A search for "686" that offered one number of each of these lengths, one tab each.
ekyc::EKycStepTwoNotifier* searchedLengths(std::initializer_list<int> lengths) {
    static const QMap<int, QList<ekyc::DataItem> Offered::*> groups{
        {3, &Offered::vip3},   {4, &Offered::vip4},   {5, &Offered::vip5},  {6, &Offered::vip6},
        {10, &Offered::vip10}, {12, &Offered::vip12}, {15, &Offered::vip15}};
    Offered offered;
    for (const int length : lengths) {
        const QString number = QString(length - 3, QLatin1Char('1')) + QStringLiteral("686");
        offered.*groups.value(length) = {offer(number, "0", "50000")};
    }
    return searchedFor(QStringLiteral("686"), offered);
}

// The page scrolled so that the named item starts 100 under the screen's top edge.
void scrollTo(QQuickItem* root, const char* name) {
    QQuickItem* scroll = ShotContext::find(root, "stepTwoScroll");
    QQuickItem* target = ShotContext::find(root, name);
    if (!scroll || !target)
        return;
    const qreal top =
        target->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF()).y();
    const qreal end = scroll->property("contentHeight").toReal() - scroll->height();
    scroll->setProperty("contentY", qBound<qreal>(0, top - 100, end));
}

// The list scrolled up under the screen's top edge, as the customer reads it.
void scrollToList(ShotContext&, QQuickItem* root) {
    scrollTo(root, "accountListBox");
}
// The length tabs and the list below them.
void scrollToTabs(ShotContext&, QQuickItem* root) {
    scrollTo(root, "lengthTabs");
}

} // namespace

EKYC_PAGE_SHOTS(step_two) {
    const QString page = QStringLiteral("step_two/EKycStepTwo");
    const QVariantMap normal{{QStringLiteral("lastStep"), QString()}};
    shots.add("EKycStepTwo/phone-number", page, normal, [](ShotContext&) { stepTwo(); });
    shots.add("EKycStepTwo/tail-number", page, normal, [](ShotContext&) {
        auto* state = stepTwo();
        state->setSpecialNumberType(
            QString::fromLatin1(ekyc::EKycStepTwoNotifier::kTailNumberType));
        state->onTailNumberChanged(QStringLiteral("6868686"));
    });
    shots.add("EKycStepTwo/searching", page, normal, [](ShotContext&) {
        auto* state = stepTwo();
        state->setSpecialNumberType(
            QString::fromLatin1(ekyc::EKycStepTwoNotifier::kTailNumberType));
        state->onTailNumberChanged(QStringLiteral("686868"));
        state->setIsLoading(true);
    });
    shots.add("EKycStepTwo/results", page, normal, [](ShotContext&) { searched(); });
    shots.add("EKycStepTwo/second-tab", page, normal,
              [](ShotContext&) { searched()->setSelectedEKycStepTwoSelectButtonIndex(1); });
    // The longest numbers the service offers, with their fees: on a narrow phone the number
    // and its icon stay in their column and in the list's box.
    shots.add(
        "EKycStepTwo/longest-numbers", page, normal,
        [](ShotContext&) {
            Offered offered;
            offered.vip15 = {offer("999999123888888", "120000000", "150000000"),
                             offer("666688888888888", "0", "50000000")};
            searchedFor(QStringLiteral("888888"), offered);
        },
        scrollToList);
    // Fees as the service may write them: a text that is not a number, an amount of many
    // digits, a list price in the hundreds of millions. Each stays in its cell, whose row grows
    // to hold it, and an amount is never split between its digit groups.
    const auto longFees = [](ShotContext&) {
        Offered offered;
        offered.vip15 = {
            offer("999999123888888",
                  QStringLiteral("Theo biểu phí hiện hành của ngân hàng tại thời điểm đăng ký"),
                  "150000000"),
            offer("666688888888888", "123456789012345678", "120000000"),
            offer("555588888888888", "120000000", "1500000000")};
        searchedFor(QStringLiteral("888888"), offered);
    };
    shots.add("EKycStepTwo/long-fees", page, normal, longFees, scrollToList);
    ekyc::shots::Shot wide{QStringLiteral("EKycStepTwo/long-fees-430"), page, normal, longFees,
                           scrollToList, ekyc::NavigatorEntry::Page};
    wide.screen = QSize(430, 932);
    shots.add(std::move(wide));
    // More lengths than one line holds on a phone: the tabs go on to further lines, the last
    // length chosen, and the list starts below them.
    shots.add(
        "EKycStepTwo/four-tabs", page, normal,
        [](ShotContext&) {
            searchedLengths({3, 4, 5, 6})->setSelectedEKycStepTwoSelectButtonIndex(3);
        },
        scrollToTabs);
    shots.add(
        "EKycStepTwo/six-tabs", page, normal,
        [](ShotContext&) {
            searchedLengths({3, 4, 5, 10, 12, 15})->setSelectedEKycStepTwoSelectButtonIndex(5);
        },
        scrollToTabs);
    shots.add("EKycStepTwo/choosing", page, normal,
              [](ShotContext&) { searched()->setSelectingAccountNumber("686868"); });
    shots.add("EKycStepTwo/declining", page, normal,
              [](ShotContext&) { stepTwo()->setIsLoadingUnselectedAccount(true); });
    shots.add("FeeDetailModal/over-step-two", page, normal, [](ShotContext& c) {
        stepTwo();
        c.navigator().push(ekyc::NavigatorEntry::SeeThrough,
                           ekyc::Navigator::qmlUrl("step_two/fee_modal/FeeDetailModal"));
    });
}
