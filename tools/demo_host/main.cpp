// The demo host: a phone-sized window that embeds the onboarding module.
#include "demo_host.h"

#include "main/ekyc_module.h"
#include "main/qt_url_launcher.h"
#include "platform/platform_info.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QQuickView>
#include <QTimer>

namespace {

QJsonObject readSettingsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical("Cannot read the settings file %s", qPrintable(path));
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("demo_host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Runs the eKYC onboarding module in a phone-sized window."));
    parser.addHelpOption();
    const QCommandLineOption settingsOption("settings", "Host settings as a JSON file.", "file");
    const QCommandLineOption platformOption("platform", "ios or android behaviour.", "name",
                                            "android");
    const QCommandLineOption partnerOption("partner-code", "Partner code.", "code");
    const QCommandLineOption colorOption("color", "Theme colour as hexadecimal text.", "hex");
    const QCommandLineOption logoOption("logo", "Logo address.", "url");
    const QCommandLineOption ratioOption("logo-ratio", "Logo width-to-height ratio.", "ratio");
    const QCommandLineOption envOption("env", "Service environment (dev, pilot, prod).", "env");
    const QCommandLineOption deviceOption("device-type", "Device type header.", "type");
    const QCommandLineOption exitOption("exit-after-ms", "Quit after this many milliseconds.",
                                        "ms");
    parser.addOptions({settingsOption, platformOption, partnerOption, colorOption, logoOption,
                       ratioOption, envOption, deviceOption, exitOption});
    parser.process(app);

    DemoHost::Settings settings;
    if (parser.isSet(settingsOption))
        settings.config = readSettingsFile(parser.value(settingsOption));
    const auto setText = [&](const QCommandLineOption& option, const char* key) {
        if (parser.isSet(option))
            settings.config.insert(QLatin1String(key), parser.value(option));
    };
    setText(partnerOption, "partner_code");
    setText(colorOption, "color");
    setText(logoOption, "logo");
    setText(envOption, "env");
    setText(deviceOption, "device_type");
    if (parser.isSet(ratioOption))
        settings.config.insert(QStringLiteral("logo_ratio"), parser.value(ratioOption).toDouble());
    settings.ios = parser.value(platformOption).compare("ios", Qt::CaseInsensitive) == 0;

    DemoHost host(settings);
    ekyc::CallbackHostBridge bridge([&host](QString channel, QString method, QVariant argument) {
        return host.handle(std::move(channel), std::move(method), std::move(argument));
    });
    ekyc::HostBridge::setCurrent(&bridge);
    ekyc::QtUrlLauncher urls;
    ekyc::UrlLauncher::setCurrent(&urls);
    ekyc::PlatformInfo::current().setIOS(settings.ios);
    ekyc::PlatformInfo::current().setBottomInset(settings.ios ? 34 : 0);
    ekyc::PlatformInfo::current().setScreenSize({390, 844});

    QQuickView view;
    view.setTitle(QStringLiteral("Talvik eKYC — demo host"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(390, 844);
    QObject::connect(&ekyc::EKycModule::instance(), &ekyc::EKycModule::closeRequested, &app,
                     &QGuiApplication::quit);

    [](QQuickView* view) -> QCoro::Task<> {
        co_await ekyc::EKycModule::instance().start();
        view->setSource(ekyc::EKycModule::rootUrl());
        view->show();
    }(&view);

    if (parser.isSet(exitOption))
        QTimer::singleShot(parser.value(exitOption).toInt(), &app, &QGuiApplication::quit);
    return app.exec();
}
