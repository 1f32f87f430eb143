/*
 * Opens the face-video pages and the dialogs of its upload on a given navigator, and builds the
 * environment the face check runs in. Each page opener creates its page's state object, pushes the
 * page on top of the stack or in place of `replacing`, and then hands the returned entry to that
 * state. The instruction state keeps the entry so that back() can remove its own page; the
 * liveness state is started with it. Both dialogs use one QML file and differ only in the message,
 * actions and dialog key they pass.
 */
#include "step_three/liveness_pages.h"

#include "helpers/app_config.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/timers.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_three/ekyc_step_three_liveness_state.h"
#include "step_three/sdk_environment.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <chrono>

namespace ekyc {

namespace {

// Null when the build context has no navigator; the instruction page's actions then do nothing.
Navigator* flowNavigator() {
    return AppConfig::instance().getBuildContext().navigator;
}

const QString kDialog = QStringLiteral("step_three/EKycStepThreeLivenessDialog");
const QString kNoticeTitle = QStringLiteral("Thông báo");

} // namespace

NavigatorEntry* openLivenessInstruction(Navigator& navigator, NavigatorEntry* replacing) {
    auto* state = new EKycStepThreeLivenessInstructionState;
    const QString url =
        Navigator::qmlUrl(QStringLiteral("step_three/EKycStepThreeLivenessInstruction"));
    NavigatorEntry* entry =
        replacing ? navigator.pushReplacement(replacing, NavigatorEntry::Page, url, {}, state)
                  : navigator.push(NavigatorEntry::Page, url, {}, state);
    // The entry exists only once the push returns, so it is set afterwards; until then back() has
    // nothing to remove.
    state->setEntry(entry);
    return entry;
}

NavigatorEntry* openLivenessPage(Navigator& navigator, NavigatorEntry* replacing) {
    // Takes the cameras from the step-one state held in the app scope.
    return openLivenessPage(navigator, AppScope::instance().get<EKycStepOneNotifier>()->cameras(),
                            replacing);
}

NavigatorEntry* openLivenessPage(Navigator& navigator, const QList<CameraDescription>& cameras,
                                 NavigatorEntry* replacing) {
    auto* state = new EKycStepThreeLivenessState(cameras);
    const QString url = Navigator::qmlUrl(QStringLiteral("step_three/EKycStepThreeLiveness"));
    NavigatorEntry* entry =
        replacing ? navigator.pushReplacement(replacing, NavigatorEntry::Page, url, {}, state)
                  : navigator.push(NavigatorEntry::Page, url, {}, state);
    state->start(entry);
    return entry;
}

NavigatorEntry* openStepFourPointOne(Navigator& navigator) {
    return openFlowPage(navigator, FlowPage::StepFourPointOne);
}

// The error dialog passes an empty dialog key, while the failure-limit dialog passes the liveness
// state's key. The action texts are the values the dialog returns as its result.
NavigatorEntry* openLivenessErrorDialog(Navigator& navigator, const QString& message) {
    return navigator.push(NavigatorEntry::Dialog, Navigator::qmlUrl(kDialog),
                          {{QStringLiteral("title"), kNoticeTitle},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("actions"), QStringList{kRetryAction, kSkipAction}},
                           {QStringLiteral("dialogKey"), QString()},
                           {QStringLiteral("scrollable"), true}});
}

NavigatorEntry* openLivenessFailureLimitDialog(Navigator& navigator) {
    return navigator.push(
        NavigatorEntry::Dialog, Navigator::qmlUrl(kDialog),
        {{QStringLiteral("title"), kNoticeTitle},
         {QStringLiteral("message"),
          QStringLiteral("Quý khách đã thử quá số lần cho phép, quý khách vui lòng thử lại hoặc "
                         "đến quầy giao dịch/chi nhánh gần nhất để đăng ký tài khoản.")},
         {QStringLiteral("actions"), QStringList{kCloseAction}},
         {QStringLiteral("dialogKey"), EKycStepThreeLivenessState::kFailureLimitDialogKey},
         {QStringLiteral("scrollable"), true}});
}

sdk::SdkEnvironment faceCheckEnvironment(QObject* context) {
    sdk::SdkEnvironment environment = appSdkEnvironment();
    // Replies go to the page, so none is delivered after it is gone; the throttles of the check
    // keep the flow's time.
    QPointer<QObject> target(context);
    // Replaces the application-wide executor from appSdkEnvironment with one bound to `context`.
    // Each task is queued to run later in that object's event loop; once the object is destroyed,
    // the QPointer reads null and the task is dropped unrun.
    environment.uiExecutor = [target](std::function<void()> task) {
        if (target)
            QMetaObject::invokeMethod(target, std::move(task), Qt::QueuedConnection);
    };
    // appSdkEnvironment sets no clock, so the check's throttles read Timers::current() in
    // milliseconds.
    environment.clock = [] { return std::chrono::milliseconds(Timers::current().nowMs()); };
    return environment;
}

void EKycStepThreeLivenessInstructionState::start() {
    // The liveness page is pushed on top, so the instruction page stays beneath it.
    if (Navigator* navigator = flowNavigator())
        openLivenessPage(*navigator);
}

void EKycStepThreeLivenessInstructionState::back() {
    Navigator* navigator = flowNavigator();
    // m_entry is a QPointer, so an entry that was already destroyed reads as null and is not
    // removed twice.
    if (navigator && m_entry)
        navigator->remove(m_entry);
}

} // namespace ekyc
