/*
 * Registers the step-one page's screenshots: empty, with field errors, loading, and with the
 * existing-lead dialog at the default screen and at widths 320 and 430. Each setup drives the one
 * step-one notifier from the app scope before the shot is taken.
 */
#include "page_shots.h"

#include "main/app_scope.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_one/notice_dialog.h"

namespace {

// Looked up on every call, so every setup acts on the same notifier.
ekyc::EKycStepOneNotifier* stepOne() {
    return ekyc::AppScope::instance().get<ekyc::EKycStepOneNotifier>();
}

} // namespace

EKYC_PAGE_SHOTS(step_one) {
    using ekyc::shots::ShotContext;
    shots.add("EKycStepOne/empty", "step_one/EKycStepOne");
    // onSubmit runs with a full phone number and a four-digit id number; only then is the phone
    // number cut to four digits and validated by itself.
    shots.add("EKycStepOne/errors", "step_one/EKycStepOne", {}, [](ShotContext&) {
        stepOne()->setPhoneNumber("0912345678");
        stepOne()->setIdNumber("0123");
        stepOne()->onSubmit();
        stepOne()->setPhoneNumber("0912");
        stepOne()->validatePhoneNumber();
    });
    shots.add("EKycStepOne/loading", "step_one/EKycStepOne", {}, [](ShotContext&) {
        stepOne()->setPhoneNumber("0912345678");
        stepOne()->setIdNumber("012345678901");
        stepOne()->setIsLoading(true);
    });
    // Shared by three shots: fills both fields, then opens the dialog on the shot's navigator
    // under the notifier's key.
    const auto leadDialog = [](ShotContext& c) {
        stepOne()->setPhoneNumber("0912345678");
        stepOne()->setIdNumber("012345678901");
        ekyc::NoticeDialog::open(
            c.navigator(), ekyc::EKycStepOneNotifier::kLeadDialogKey,
            {"Quý khách đã có bản ghi trước đó với số điện thoại 0987654321, quý khách "
             "có chắc muốn thay đổi số điện thoại không?"},
            {"Sử dụng SĐT mới", "Tiếp tục sử dụng SĐT cũ"});
    };
    shots.add("EKycStepOne/existing-lead-dialog", "step_one/EKycStepOne", {}, leadDialog);
    // The dialog's buttons stay inside it on the narrowest and the widest phones.
    for (const QSize screen : {QSize(320, 640), QSize(430, 932)}) {
        ekyc::shots::Shot shot{QStringLiteral("EKycStepOne/existing-lead-dialog-%1")
                                   .arg(screen.width()),
                               "step_one/EKycStepOne", {}, leadDialog, {}, ekyc::NavigatorEntry::Page};
        shot.screen = screen;
        shots.add(std::move(shot));
    }
}
