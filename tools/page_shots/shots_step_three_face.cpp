/*
 * Registers screenshots of the face instruction page and of the liveness page while waiting,
 * ready, recording, processing and under dialogs, some at several screen widths. Each liveness
 * setup first calls openFacePage, which installs a simulated two-camera service filming a face
 * scene, opens the page and advances the shot. Only then are the button state and message set by
 * hand on the liveness notifier from the app scope, and dialogs opened on the shot's navigator.
 */
#include "page_shots.h"

#include "face_scene_picture.h"

#include "main/app_scope.h"
#include "platform/camera_service.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/ekyc_step_three_liveness_state.h"
#include "step_three/liveness_pages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using ekyc::shots::ShotContext;

// A phone whose front camera films the demo's face scene: the head inside the face frame.
ekyc::SimulatedCameraService& faceCamera() {
    // Static, so the one service and its camera list outlive each shot; the same two cameras are
    // passed to openLivenessPage below.
    static ekyc::SimulatedCameraService service(
        {{QStringLiteral("0"), ekyc::LensDirection::Back, 90},
         {QStringLiteral("1"), ekyc::LensDirection::Front, 270}});
    static QTemporaryDir folder;
    // The fixture path is taken relative to this source file's folder as __FILE__ gives it.
    const QDir here = QFileInfo(QStringLiteral(__FILE__)).dir();
    const QString scene = folder.filePath(QStringLiteral("face.png"));
    // The scene is built and saved only while the file is missing, which is on the first call,
    // since the temporary folder lives for the whole run.
    if (!QFileInfo::exists(scene)) {
        faceScene(QImage(here.filePath(
                      QStringLiteral("../../tests/fixtures/face_detector/astronaut.png"))))
            .save(scene);
    }
    // Set on every call, also when the file was already there.
    service.setImageFiles({scene});
    return service;
}

// The face page with its camera open. The verdicts of its face check are set by hand, so the
// check gets no models and stays silent.
ekyc::EKycStepThreeLivenessState* openFacePage(ShotContext& c) {
    qputenv("EKYC_MODELS_DIR", QByteArrayLiteral("/nonexistent-face-models"));
    ekyc::SimulatedCameraService& cameras = faceCamera();
    ekyc::CameraService::setCurrent(&cameras);
    ekyc::NavigatorEntry* entry = ekyc::openLivenessPage(
        c.navigator(), {{QStringLiteral("0"), ekyc::LensDirection::Back, 90},
                        {QStringLiteral("1"), ekyc::LensDirection::Front, 270}});
    // Advances the shot by 700 before the page's state is read.
    c.advance(700);
    // The entry's state cast to the liveness state; the recording shot calls startTimer on it.
    return qobject_cast<ekyc::EKycStepThreeLivenessState*>(entry->state());
}

ekyc::EKycStepThreeLivenessNotifier& notifier() {
    return *ekyc::AppScope::instance().get<ekyc::EKycStepThreeLivenessNotifier>();
}

} // namespace

EKYC_PAGE_SHOTS(step_three_face) {
    const QString instruction = QStringLiteral("step_three/EKycStepThreeLivenessInstruction");
    shots.add("EKycStepThreeLivenessInstruction/page", instruction);
    shots.add("EKycStepThreeLiveness/waiting-for-face", instruction, {},
              [](ShotContext& c) { openFacePage(c); });
    shots.add("EKycStepThreeLiveness/ready", instruction, {}, [](ShotContext& c) {
        openFacePage(c);
        // Set only after openFacePage returns, so the page already exists when the notifier
        // changes.
        notifier().setSaptureButtonState(1);
        notifier().setLivenessMessage(QStringLiteral("Vui lòng ấn nút quay"));
    });
    // The veil covers the whole of small and tall screens, and the message bubble leaves the
    // face frame's opening clear.
    for (const QSize screen :
         {QSize(320, 640), QSize(360, 640), QSize(412, 915), QSize(430, 932)}) {
        // One shot for each width, named by it, as waiting-for-face-320.
        ekyc::shots::Shot shot{QStringLiteral("EKycStepThreeLiveness/waiting-for-face-%1")
                                   .arg(screen.width()),
                               instruction, {}, [](ShotContext& c) { openFacePage(c); }, {},
                               ekyc::NavigatorEntry::Page};
        shot.screen = screen;
        shots.add(std::move(shot));
    }
    shots.add("EKycStepThreeLiveness/recording", instruction, {}, [](ShotContext& c) {
        ekyc::EKycStepThreeLivenessState* page = openFacePage(c);
        notifier().setSaptureButtonState(2);
        // The timer is started and the shot advanced by 3000 before the next message is set.
        page->startTimer();
        c.advance(3000);
        notifier().setLivenessMessage(QStringLiteral("Vui lòng quay mặt sang trái"));
    });
    shots.add("EKycStepThreeLiveness/processing", instruction, {}, [](ShotContext& c) {
        openFacePage(c);
        notifier().setSaptureButtonState(4);
        notifier().setLivenessMessage(QStringLiteral("Đang xử lý video"));
    });
    shots.add("EKycStepThreeLiveness/error-dialog", instruction, {}, [](ShotContext& c) {
        openFacePage(c);
        notifier().setSaptureButtonState(4);
        notifier().setLivenessMessage(QStringLiteral("Đang xử lý video"));
        // Opened over the processing state set just above.
        ekyc::openLivenessErrorDialog(
            c.navigator(), QStringLiteral("Không nhận diện được khuôn mặt, vui lòng thử lại"));
    });
    // A long message of the service: the dialog's content scrolls, its actions stay on it.
    for (const QSize screen : {QSize(320, 640), QSize(430, 932)}) {
        // The message is one sentence repeated 12 times plus a closing sentence, shown at widths
        // 320 and 430.
        ekyc::shots::Shot shot{
            QStringLiteral("EKycStepThreeLiveness/long-error-dialog-%1").arg(screen.width()),
            instruction,
            {},
            [](ShotContext& c) {
                openFacePage(c);
                notifier().setSaptureButtonState(4);
                ekyc::openLivenessErrorDialog(
                    c.navigator(),
                    QStringLiteral("Video chưa đạt yêu cầu, vui lòng quay lại trong điều kiện đủ "
                                   "ánh sáng. ")
                            .repeated(12) +
                        QStringLiteral("Cần hỗ trợ xin gọi hotline 1900 0000."));
            },
            {},
            ekyc::NavigatorEntry::Page};
        shot.screen = screen;
        shots.add(std::move(shot));
    }
    shots.add("EKycStepThreeLiveness/failure-limit", instruction, {}, [](ShotContext& c) {
        openFacePage(c);
        // The failure-limit dialog is opened first and the error dialog after it, both on the same
        // navigator.
        ekyc::openLivenessFailureLimitDialog(c.navigator());
        ekyc::openLivenessErrorDialog(
            c.navigator(), QStringLiteral("Không nhận diện được khuôn mặt, vui lòng thử lại"));
    });
}
