#include "main/ekyc_module.h"

#include "apis/api_helper.h"
#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "helpers/console.h"
#include "helpers/module_run.h"
#include "helpers/temporary_files.h"
#include "main/app_scope.h"
#include "main/service_network_factory.h"
#include "main/state_objects.h"
#include "platform/loading_overlay.h"
#include "platform/platform_info.h"

#include <QCoreApplication>
#include <QFile>

namespace ekyc {

EKycModule& EKycModule::instance() {
    static EKycModule module;
    return module;
}

QCoro::Task<> EKycModule::start() {
    // The host may open the module again without its close, with the earlier customer's calls
    // and questions still out: they end here, before anything of the new run exists.
    endRun();
    // A module started again in the same process must not carry the previous customer's token.
    AppData::instance().clear();

    m_cameras.clear();
    try {
        m_cameras = co_await CameraService::current().availableCameras();
    } catch (const CameraException& error) {
        Console::print(QStringLiteral("Error in fetching the cameras: ") +
                       QString::fromStdString(error.what()));
    }

    // Pictures and recordings of an earlier run (one cut off by a crash or a kill) go first.
    TemporaryFiles::clear();
    // A host that ends without closing the module may leave calls in flight: they end before
    // the application object goes, while Qt's network classes still work, not with the
    // module's static objects.
    static const bool callsEndWithTheApplication = [] {
        qAddPostRoutine(&ApiHelper::abortAll);
        return true;
    }();
    Q_UNUSED(callsEndWithTheApplication);
    declareStateObjects(AppScope::instance());

    m_navigator.popUntilFirst();
    lowerBusyStates(AppScope::instance());
    if (m_navigator.count() == 0) {
        m_navigator.push(NavigatorEntry::Page, Navigator::qmlUrl(QStringLiteral("main/EKycHome")));
    }
    storeHomeContext();
    emit started();
}

void EKycModule::closeView() {
    endRun();
    TemporaryFiles::clear();
    emit closeRequested();
}

void EKycModule::endRun() {
    ModuleRun::instance().end();
    // The overlay was raised for the customer who has gone, by a load that now writes nothing
    // and so would never lower it.
    LoadingOverlay::current().hide();
    // Nothing the module asked the service for may still arrive for a customer who has gone.
    ApiHelper::abortAll();
}

void EKycModule::storeHomeContext() {
    AppConfig::instance().setBuildContext({&m_navigator, &PlatformInfo::current()});
}

void EKycModule::prepareEngine(QQmlEngine* engine) {
    // The engine takes the factory but does not own it; one serves every engine.
    static ServiceNetworkFactory factory;
    if (!engine->networkAccessManagerFactory())
        engine->setNetworkAccessManagerFactory(&factory);
}

QString EKycModule::homePageUrl() {
    const QString stepOne = QStringLiteral(":/EKyc/step_one/EKycStepOne.qml");
    if (QFile::exists(stepOne))
        return QStringLiteral("qrc") + stepOne;
    return Navigator::qmlUrl(QStringLiteral("main/EKycPlaceholderPage"));
}

} // namespace ekyc
