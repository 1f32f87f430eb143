#pragma once

#include "main/app_scope.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace ekyc {

// The app-wide state of the face-liveness page: the record button's state and the prompt in
// the message bubble.
class EKycStepThreeLivenessNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    EKYC_SCOPED_SINGLETON(EKycStepThreeLivenessNotifier)

    Q_PROPERTY(int captureButtonState READ captureButtonState NOTIFY changed)
    Q_PROPERTY(QString livenessMessage READ livenessMessage NOTIFY changed)

public:
    // Values of captureButtonState.
    enum ButtonState { Inactive = 0, Active = 1, Recording = 2, Processing = 4 };
    Q_ENUM(ButtonState)

    int captureButtonState() const { return m_captureButtonState; }
    const QString& livenessMessage() const { return m_livenessMessage; }

    // The name keeps the spelling the rest of the flow knows it by.
    void setSaptureButtonState(int state);
    void setLivenessMessage(const QString& message);
    void clearData();

signals:
    void changed();

private:
    friend class AppScope;
    EKycStepThreeLivenessNotifier() = default;

    int m_captureButtonState = Inactive;
    QString m_livenessMessage;
};

} // namespace ekyc
