#pragma once

#include "ekyc_sdk/utils/sdk_environment.h"
#include "platform/camera_service.h"
#include "platform/navigator.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace ekyc {

// The pages of the face video and the dialogs of its upload, opened by name.

// The face-video instruction page, on top or in the place of `replacing`.
NavigatorEntry* openLivenessInstruction(Navigator& navigator, NavigatorEntry* replacing = nullptr);
// The face-liveness page with the cameras found at start-up, on top or in the place of
// `replacing` (the back action of step 4.1).
NavigatorEntry* openLivenessPage(Navigator& navigator, NavigatorEntry* replacing = nullptr);
NavigatorEntry* openLivenessPage(Navigator& navigator, const QList<CameraDescription>& cameras,
                                 NavigatorEntry* replacing = nullptr);
// Step 4.1, on top.
NavigatorEntry* openStepFourPointOne(Navigator& navigator);

// The answers of the upload's error dialog, as its result.
inline const QString kRetryAction = QStringLiteral("Thử lại");
inline const QString kSkipAction = QStringLiteral("Bỏ qua");
inline const QString kCloseAction = QStringLiteral("Đóng");

// The modal error dialog after a failed recording or upload: "Thử lại" or "Bỏ qua".
NavigatorEntry* openLivenessErrorDialog(Navigator& navigator, const QString& message);
// The modal dialog after the third failed upload; its one action "Đóng".
NavigatorEntry* openLivenessFailureLimitDialog(Navigator& navigator);

// What the face check gets from the app: the platform, the model files, the way back to the
// user-interface thread (through `context`, so nothing arrives once it is gone) and the
// module's clock for the frame throttle.
sdk::SdkEnvironment faceCheckEnvironment(QObject* context);

// The instruction page's one action.
class EKycStepThreeLivenessInstructionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created with its page")

public:
    using QObject::QObject;
    void setEntry(NavigatorEntry* entry) { m_entry = entry; }

    // "Bắt đầu": the face-liveness page on top.
    Q_INVOKABLE void start();
    // The back arrow: this page closes.
    Q_INVOKABLE void back();

private:
    QPointer<NavigatorEntry> m_entry;
};

} // namespace ekyc
