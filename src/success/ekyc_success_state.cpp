/*
 * Holds the final account-opening answer for the success page and derives what the page shows and
 * does. The constructor reads the base URL and starts the success event through the step-four
 * notifier. rows builds the result card from the answer's data, and openSupportLink opens the help
 * page under the base URL. successReturn hands the whole answer to the host as a JSON string, and
 * open pushes the page with a new state as its entry's object.
 */
#include "success/ekyc_success_state.h"

#include "apis/api_helper.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "platform/host_bridge.h"
#include "platform/url_launcher.h"
#include "step_four/ekyc_step_four_notifier.h"

#include <QPointer>
#include <QUrl>
#include <QVariantMap>

namespace ekyc {

EKycSuccessState::EKycSuccessState(FinishResponseModel finishResponse, QObject* parent)
    : QObject(parent)
    , m_finishResponse(std::move(finishResponse)) {
    m_baseUrl = ApiHelper().getUrl();
    m_isBaseUrlLoaded = true;
    // The returned task is not kept, so construction does not wait for the event.
    logEventFrom41();
}

NavigatorEntry* EKycSuccessState::open(Navigator& navigator,
                                       const FinishResponseModel& finishResponse) {
    return navigator.push(NavigatorEntry::Page,
                          Navigator::qmlUrl(QStringLiteral("success/EKycSuccess")), {},
                          new EKycSuccessState(finishResponse));
}

QCoro::Task<> EKycSuccessState::logEventFrom41() {
    const FinishResponseModel::Data& data = m_finishResponse.data;
    // The notifier call is made before the try; only the awaited result is guarded.
    QCoro::Task<> event = AppScope::instance().get<EKycStepFourNotifier>()->logEventEkycSuccess(
        data.accountNumber, data.accountNumberTransactionId);
    try {
        co_await std::move(event);
    } catch (...) {
        // The lead could not be read: no event; the service layer has told the customer.
    }
}

QVariantList EKycSuccessState::rows() const {
    const FinishResponseModel::Data& d = m_finishResponse.data;
    QVariantList rows;
    const auto row = [&rows](const QString& label, const QString& value, const char* color) {
        rows.append(QVariantMap{{QStringLiteral("label"), label},
                                {QStringLiteral("value"), value},
                                {QStringLiteral("color"), QString::fromLatin1(color)}});
    };
    const auto separator = [&rows] {
        rows.append(QVariantMap{{QStringLiteral("separator"), true}});
    };
    row(QStringLiteral("Họ và tên"), d.fullName, "dark");
    row(QStringLiteral("Số tài khoản"), d.accountNumber, "dark");
    // Empty fields drop their rows; the fee gets a currency suffix, so "50000" shows as "50000
    // VND".
    if (!d.fee.isEmpty())
        row(QStringLiteral("Phí mở tài khoản"), d.fee + QStringLiteral(" VND"), "theme");
    if (!d.van.isEmpty())
        row(QStringLiteral("Số tài khoản thu phí"), d.van, "dark");
    if (!d.timeOfHolding.isEmpty())
        row(QStringLiteral("Giao dịch cần thanh toán trước "), d.timeOfHolding, "error");
    separator();
    if (!d.vazUserName.isEmpty())
        row(QStringLiteral("Tên đăng nhập TalvikQel"), d.vazUserName, "dark");
    // The limit is fixed text, not read from the answer.
    row(QStringLiteral("Hạn mức giao dịch"), QStringLiteral("100.000.000 VND/Tháng"), "dark");
    row(QStringLiteral("Thẻ đăng ký"),
        d.cardName.isEmpty() ? QStringLiteral("Không đăng ký") : d.cardName, "dark");
    separator();
    // The delivery address shows only when a card was registered.
    if (!d.cardName.isEmpty() && !d.addressReceiveCard.isEmpty())
        row(QStringLiteral("Địa chỉ nhận thẻ"), d.addressReceiveCard, "dark");
    if (!d.addressBranch.isEmpty()) {
        // Compared without case, so "Hà Nội" and "hà nội" match and only a gapOnly entry is added.
        if (d.addressBranch.toLower() != d.addressReceiveCard.toLower())
            row(QStringLiteral("Chi nhánh giao dịch"), d.addressBranch, "dark");
        else // the branch is where the card goes: its row is left out, its gap is kept
            rows.append(QVariantMap{{QStringLiteral("gapOnly"), true}});
    }
    return rows;
}

void EKycSuccessState::openSupportLink() {
    // The path is appended directly, so a base URL ending in "/api/" gives ".../api/tutorial".
    const QUrl address(m_baseUrl + QStringLiteral("tutorial"));
    UrlLauncher& launcher = UrlLauncher::current();
    if (!launcher.canLaunch(address)) {
        ToastHelper::show(QStringLiteral("Lỗi không tìm thấy Đường dẫn"));
        return;
    }
    if (m_isBaseUrlLoaded)
        launcher.launch(address);
}

void EKycSuccessState::successReturn() {
    // The returned task is dropped, so the tap returns before the host answers.
    sendSuccess();
}

QCoro::Task<> EKycSuccessState::sendSuccess() {
    // The host gets the answer as a JSON string under "data", through a channel and a method both
    // named "success".
    const QVariantMap argument{{QStringLiteral("data"), m_finishResponse.toJsonString()}};
    try {
        QCoro::Task<QVariant> call = HostBridge::current().invokeMethod(
            QStringLiteral("success"), QStringLiteral("success"), argument);
        co_await std::move(call);
    } catch (...) {
        // A host without the channel, or one that answers with an error: nothing to show.
    }
}

} // namespace ekyc
