#pragma once

// What the tests of step one and of the OTP page share: the lead they register, the state
// objects, and ways to run an action to its end and to read what reached the host and the service.

#include "ekyc_otp/ekyc_otp_notifier.h"
#include "main/app_scope.h"
#include "service_fixture.h"
#include "start_module.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "test_module.h"


namespace ekyc::test {

inline const QString kPhone = QStringLiteral("0912345678");
inline const QString kPid = QStringLiteral("012345678901");
inline const QString kRegister = QStringLiteral("user-api/lead-auth/public/api/register");
inline const QString kConfirmOtp = QStringLiteral("user-api/lead-auth/public/api/confirmOTP");

inline EKycStepOneNotifier* stepOne() {
    return AppScope::instance().get<EKycStepOneNotifier>();
}
inline EKycOTPNotifier* otpState() {
    return AppScope::instance().get<EKycOTPNotifier>();
}

// Runs an action of a state object to its end, service calls included.
inline void finish(QCoro::Task<> action) {
    await([](QCoro::Task<> task) -> QCoro::Task<bool> {
        co_await std::move(task);
        co_return true;
    }(std::move(action)));
}

// The analytics events the host received, by name.
inline QStringList eventsSent(TestModule& module) {
    QStringList names;
    for (const auto& call : module.host().callsOn("event"))
        names.append(call.method);
    return names;
}

// The requests the service received on a path.
inline QList<sim::ReceivedRequest> requestsTo(const sim::OnboardingSimulator& service,
                                              const QString& route) {
    QList<sim::ReceivedRequest> found;
    for (const auto& request : service.requests()) {
        if (request.path.endsWith(route))
            found.append(request);
    }
    return found;
}

} // namespace ekyc::test
