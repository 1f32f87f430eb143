#include "page_shots.h"

#include "ekyc_otp/ekyc_otp_notifier.h"
#include "ekyc_otp/ekyc_otp_page_state.h"
#include "helpers/service_text.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_one/notice_dialog.h"

namespace {

// The OTP page as the step-one submit opens it, for a lead whose code went to `phone`.
ekyc::NavigatorEntry* openOtpPage(ekyc::shots::ShotContext& c, const QString& leadCode) {
    ekyc::StepOneResponseModel answer;
    answer.status = "SUCCESS";
    answer.code = leadCode;
    answer.data.phoneT24 = "0912345678";
    ekyc::AppScope::instance().get<ekyc::EKycStepOneNotifier>()->setStepOneResponseModel(answer);
    return c.push("ekyc_otp/EKycOtp", {{"otpType", "OTP_STEP_ONE"}, {"leadCode", leadCode}},
                  new ekyc::EKycOtpPageState("OTP_STEP_ONE", leadCode));
}

} // namespace

EKYC_PAGE_SHOTS(ekyc_otp) {
    using ekyc::shots::ShotContext;
    shots.add("EKycOtp/counting-down", "", {}, [](ShotContext& c) {
        openOtpPage(c, "LEAD-01");
        c.advance(37000);
    });
    shots.add("EKycOtp/existing-customer", "", {},
              [](ShotContext& c) { openOtpPage(c, "LEAD-09"); });
    // The dialog of a lead that must register elsewhere, with the service's message at the
    // longest a dialog shows it (its content scrolls), from the narrowest to the widest phone.
    for (const QSize screen :
         {QSize(320, 640), QSize(360, 640), QSize(390, 844), QSize(430, 932)}) {
        ekyc::shots::Shot shot{
            QStringLiteral("EKycOtp/long-service-message-%1").arg(screen.width()),
            "",
            {},
            [](ShotContext& c) {
                openOtpPage(c, "LEAD-05");
                ekyc::NoticeDialog::open(
                    c.navigator(), QStringLiteral("alert_dialog_lead_05"),
                    {ekyc::shownServiceText(
                        QStringLiteral("Quý khách vui lòng đăng ký tại quầy giao dịch gần nhất. ")
                            .repeated(1000),
                        ekyc::kMaxScrolledCharacters, ekyc::kMaxScrolledLines)},
                    {ekyc::EKycOTPNotifier::kDialogButton});
            },
            {},
            ekyc::NavigatorEntry::Page};
        shot.screen = screen;
        shots.add(std::move(shot));
    }
    // The six digits typed, then the service's refusal: the boxes are emptied as the answer
    // arrives, the button is disabled and the first box has the focus again.
    shots.add(
        "EKycOtp/wrong-code", "", {},
        [](ShotContext& c) {
            ekyc::NavigatorEntry* page = openOtpPage(c, "LEAD-01");
            auto* state = qobject_cast<ekyc::EKycOtpPageState*>(page->state());
            const QString code = "123450";
            for (int box = 0; box < code.size(); ++box)
                state->onBoxChanged(box, code.mid(box, 1));
            c.advance(12000);
        },
        [](ShotContext&, QQuickItem*) {
            ekyc::AppScope::instance().get<ekyc::EKycOTPNotifier>()->clearOtp();
            ekyc::ToastHelper::showError("Mã OTP không chính xác, vui lòng thử lại");
        });
    shots.add("EKycOtp/resend-ready", "", {}, [](ShotContext& c) {
        openOtpPage(c, "LEAD-01");
        c.advance(181000);
    });
}
