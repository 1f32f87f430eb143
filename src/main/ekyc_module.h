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

    // The module leaves: its temporary files go and the embedding application closes the
    // module's view.
    void closeView();
    // How many times the module has closed its view: work that waited across a change of it
    // (a submit waiting for the host's settings) belongs to a customer who has left.
    quint64 closings() const { return m_closings; }

signals:
    void closeRequested();

private:
    EKycModule() = default;

    QList<CameraDescription> m_cameras;
    Navigator m_navigator;
    quint64 m_closings = 0;
};

} // namespace ekyc
