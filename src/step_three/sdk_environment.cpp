/*
 * Supplies the app side of the on-device checks: the platform, a reader of model files from a
 * folder, and an executor that queues tasks onto the application object's thread. The models
 * folder is chosen again on every call. A stored value wins, then the environment variable, then
 * the build default.
 */
#include "step_three/sdk_environment.h"

#include "platform/platform_info.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace ekyc {

namespace {
QString& storedDirectory() {
    // A function-local static starts empty on first use; an empty value means nothing has been
    // stored.
    static QString directory;
    return directory;
}
} // namespace

QString modelsDirectory() {
    if (!storedDirectory().isEmpty())
        return storedDirectory();
    const QString fromEnvironment = qEnvironmentVariable("EKYC_MODELS_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(EKYC_DEFAULT_MODELS_DIR) : fromEnvironment;
}

void setModelsDirectory(const QString& directory) {
    storedDirectory() = directory;
}

sdk::SdkEnvironment appSdkEnvironment() {
    sdk::SdkEnvironment environment;
    // Every platform other than iOS, desktop included, is reported as Android.
    environment.platform =
        PlatformInfo::current().isIOS() ? sdk::Platform::ios : sdk::Platform::android;
    environment.assetReader = sdk::modelsDirectoryReader(modelsDirectory().toStdString());
    QPointer<QCoreApplication> app = QCoreApplication::instance();
    // Once the application object is gone, tasks are dropped instead of queued.
    environment.uiExecutor = [app](std::function<void()> task) {
        if (app)
            QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
    };
    return environment;
}

} // namespace ekyc
