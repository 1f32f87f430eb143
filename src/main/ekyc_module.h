#pragma once

#include "platform/camera_service.h"
#include "platform/navigator.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

namespace ekyc {

// The module's entry and start-up. An embedding application installs its seams (HostBridge,
// CameraService, UrlLauncher, PlatformInfo), awaits start(), then shows rootUrl() in its view.
class EKycModule : public QObject {
    Q_OBJECT

public:
    static EKycModule& instance();

    // Start-up, once per start of the module: camera list, state scope, shell with its home.
    // Each start begins a new run for a new customer: the calls and host questions of the
    // earlier run end, as at the module's close, and none of their answers reach the new run.
    QCoro::Task<> start();

    // The cameras found at start-up (empty when the camera service failed).
    const QList<CameraDescription>& cameras() const { return m_cameras; }
    Navigator* navigator() { return &m_navigator; }

    static QUrl rootUrl() { return QUrl(QStringLiteral("qrc:/EKyc/main/EKycRoot.qml")); }
    // Prepares the engine that shows rootUrl(): its network access trusts the service's
    // certificate authorities. Call before loading the root.
    static void prepareEngine(QQmlEngine* engine);

    // The home page builder: stores its context for toasts, dialogs and screen metrics.
    void storeHomeContext();
    // The page the home shows: the step-one screen.
    static QString homePageUrl();

    // The module leaves: its run ends, its temporary files go and the embedding application
    // closes the module's view.
    void closeView();

signals:
    void closeRequested();
    // start() has ended: the new run's home is in place.
    void started();

private:
    EKycModule() = default;
    void endRun();

    QList<CameraDescription> m_cameras;
    Navigator m_navigator;
};

} // namespace ekyc
