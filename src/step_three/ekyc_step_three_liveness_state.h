#pragma once

#include "helpers/throttler.h"
#include "platform/camera_service.h"
#include "platform/navigator.h"
#include "platform/timers.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace ekyc {

namespace sdk {
class FaceValidation;
struct SdkConfig;
struct Detection;
class RgbaImage;
} // namespace sdk

class EKycStepThreeLivenessNotifier;

// The page state of the face-liveness page: the preview camera, the face check fed with every
// frame, the prompts chosen from its verdicts, the recording with its countdown, the upload and
// what follows it. The record button's state and the prompt live in
// EKycStepThreeLivenessNotifier; everything else of the page lives here and dies with the page:
// its destructor releases the camera, the frame stream, the face check, the countdown and the
// three throttles, however the page left the stack.
class EKycStepThreeLivenessState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created with its page")

    Q_PROPERTY(QObject* controller READ controllerObject NOTIFY cameraChanged)
    Q_PROPERTY(bool isCameraReady READ isCameraReady NOTIFY cameraChanged)
    Q_PROPERTY(double previewAspectRatio READ previewAspectRatio NOTIFY cameraChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)

public:
    static const QString kDefaultErrorMessage;
    static const QString kWaitingPrompt;
    static const QString kNoCameraText;
    // The object name of the failure-limit dialog (its key).
    static const QString kFailureLimitDialogKey;

    explicit EKycStepThreeLivenessState(QList<CameraDescription> cameras,
                                        QObject* parent = nullptr);
    ~EKycStepThreeLivenessState() override;

    // The page is on the stack: builds the face check and schedules the first reset.
    void start(NavigatorEntry* entry);

    const QList<CameraDescription>& cameras() const { return m_cameras; }
    CameraController* controller() const { return m_controller.get(); }
    QObject* controllerObject() const { return m_controller.get(); }
    bool isCameraReady() const { return m_isCameraReady; }
    bool isOpeningCamera() const { return m_isOpeningCamera; }
    double previewAspectRatio() const;
    int selectedCameraIndex() const { return m_selectedCameraIndex; }
    bool isSdkReady() const { return m_isSdkReady; }
    const sdk::SdkConfig* sdkConfig() const { return m_sdkConfig.get(); }
    int failCount() const { return m_failCount; }
    int direction() const { return m_direction; }
    int countdown() const { return m_countdown; }
    QString countdownText() const { return QStringLiteral("00:0") + QString::number(m_countdown); }
    bool isTimerRunning() const { return m_timer.isActive(); }
    NavigatorEntry* entry() const { return m_entry; }

    // The face check's two result handlers.
    void onFaceLivenessCallback(bool isValid, const QString& name, const QString& vnMessage);
    void onFaceDetectionCallback(bool isValid, const QString& name, double percent);

    // Taps of the page.
    Q_INVOKABLE void startVideoRecording();
    Q_INVOKABLE void switchCamera();
    Q_INVOKABLE void close();

    QCoro::Task<> onNewCameraSelected(CameraDescription description);
    // The countdown of a recording; the head-turn prompts start from the centre.
    void startTimer();

signals:
    void cameraChanged();
    void countdownChanged();

private:
    // Whether this page is the top page of the flow.
    bool isOnTop() const;
    void initZARQOSDK();
    void resetState();
    // The waiting state: camera opening, prompt to bring the face in, button inactive.
    void applyReset();
    // The prompt to bring the face in and the inactive button (or why there is no camera).
    void showWaitingState();
    // Follows the page stack: a page that is on top again after others covered it films again.
    void onStackChanged();
    void comeBackOnTop();
    // The page left the stack: its camera goes at once, before a page below opens one.
    void onRouteEnded();
    void tick();
    // Lets the camera go and hides the preview.
    QCoro::Task<> disposeCamera();
    // Lets the camera go, released and deleted, before another is opened.
    QCoro::Task<> releaseController();
    QCoro::Task<> recordVideo();
    QCoro::Task<> finishRecording();
    QCoro::Task<> succeed();
    QCoro::Task<> handleVideoError(QString message);
    void fail(const QString& message);
    void showLivenessErrorDialog();
    void setCameraReady(bool ready);
    void setCountdown(int value);
    EKycStepThreeLivenessNotifier& notifier() const;

    QList<CameraDescription> m_cameras;
    std::unique_ptr<CameraController> m_controller;
    bool m_isCameraReady = false;
    bool m_isOpeningCamera = false;
    bool m_isStartingRecording = false;
    int m_selectedCameraIndex = 1;
    bool m_isSdkReady = false;
    std::shared_ptr<sdk::SdkConfig> m_sdkConfig;
    std::unique_ptr<sdk::FaceValidation> m_faceValidation;
    Throttler m_messageThrottler{1000};
    Throttler m_buttonStateThrottler{300};
    Throttler m_headTurnThrottler{1000};
    int m_failCount = 0;
    int m_direction = 0;
    TimerHandle m_timer;
    int m_countdown = 7;
    QPointer<NavigatorEntry> m_entry;
    // Another page lies above this one.
    bool m_covered = false;
    // Another face page was opened meanwhile and wrote the shared prompt and button state.
    bool m_sharedStateTaken = false;
    // Expires first in the destructor; handlers kept by the camera check it.
    std::shared_ptr<int> m_alive = std::make_shared<int>();
};

} // namespace ekyc
