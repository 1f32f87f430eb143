// The demo host: a phone-sized desktop window that embeds the onboarding module, on the
// onboarding-service simulator started in this process. With --walkthrough it drives the
// flow of a scenario headless and saves a picture of every page.
#include "camera_scenes.h"
#include "demo_host.h"
#include "screen_option.h"
#include "walkthrough.h"

#include "apis/api_helper.h"
#include "apis/service_config.h"
#include "components/ekyc_fonts.h"
#include "helpers/console.h"
#include "main/ekyc_module.h"
#include "main/qt_url_launcher.h"
#include "onboarding_simulator.h"
#include "platform/platform_info.h"
#include "platform/qt_camera_service.h"
#include "platform/timers.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMediaDevices>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

void fail(const QString& message) {
    std::fprintf(stderr, "demo_host: %s\n", qPrintable(message));
}

std::optional<QJsonObject> readSettingsFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read the settings file %1").arg(path));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        fail(QStringLiteral("the settings file %1 is not a JSON object: %2")
                 .arg(path, error.errorString()));
        return std::nullopt;
    }
    return document.object();
}

// A scenario is named by its file in the simulator's scenario folder, or given as a path.
QString scenarioPath(const QString& nameOrPath) {
    if (QFileInfo::exists(nameOrPath))
        return nameOrPath;
    return QDir(QStringLiteral(EKYC_SCENARIOS_DIR)).filePath(nameOrPath + QStringLiteral(".json"));
}

// Links the module asks to open are printed; a walkthrough opens no browser.
class PrintingUrlLauncher final : public ekyc::UrlLauncher {
public:
    bool canLaunch(const QUrl& url) override { return url.isValid(); }
    bool launch(const QUrl& url) override {
        ekyc::Console::print(QStringLiteral("[host] open ") + url.toString());
        return true;
    }
};

// Every warning a QML file of the module or of the host raised (engine errors carry the file's
// address, console.warn its location): a walkthrough fails on any of them. A picture from the
// network that cannot be fetched (the walkthroughs run offline, and the host's logo lives on
// the bank's site) is left to the image's own error display; a missing asset still counts.
QStringList* g_qmlWarnings = nullptr;
QtMessageHandler g_nextHandler = nullptr;

bool isOfflinePicture(const QString& message) {
    const qsizetype at = message.indexOf(QLatin1String("QQuickImage: "));
    if (at < 0)
        return false;
    const QStringView reason = QStringView(message).mid(at);
    return !reason.contains(QLatin1String("qrc:")) && !reason.contains(QLatin1String("file:"));
}

void noteQmlWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QLatin1String file(context.file ? context.file : "");
    if (g_qmlWarnings && type != QtDebugMsg && type != QtInfoMsg &&
        file.endsWith(QLatin1String(".qml")) && !isOfflinePicture(message))
        g_qmlWarnings->append(message);
    if (g_nextHandler)
        g_nextHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("demo_host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the eKYC onboarding module in a phone-sized window on the onboarding-service "
        "simulator started in this process."));
    parser.addHelpOption();
    const QCommandLineOption settingsOption("settings", "Host settings as a JSON file.", "file");
    // Not "platform": QGuiApplication takes that option for its platform plugin.
    const QCommandLineOption platformOption("device", "ios or android behaviour.", "name",
                                            "android");
    const QCommandLineOption partnerOption("partner-code", "Partner code.", "code");
    const QCommandLineOption colorOption("color", "Theme colour as hexadecimal text.", "hex");
    const QCommandLineOption logoOption(
        "logo", "Logo address (default: the simulator's logo).", "url");
    const QCommandLineOption ratioOption("logo-ratio", "Logo width-to-height ratio.", "ratio");
    const QCommandLineOption envOption("env", "Service environment (dev, pilot, prod).", "env");
    const QCommandLineOption deviceOption("device-type", "Device type header.", "type");
    const QCommandLineOption referralOption("referral-code", "Referral code.", "code");
    const QCommandLineOption campaignOption("campaign-id", "Campaign id.", "id");
    const QCommandLineOption cameraOption(
        "camera", "simulated (films pictures of a card and a face) or real.", "kind", "simulated");
    const QCommandLineOption scenarioOption(
        "scenario", "Simulator scenario: a name in tools/onboarding_simulator/scenarios or a file.",
        "name");
    const QCommandLineOption walkthroughOption(
        "walkthrough", "Drive the scenario's walkthrough headless; pictures go to this folder.",
        "dir");
    const QCommandLineOption panelOption("no-panel", "Hide the side panel of host events.");
    const QCommandLineOption portOption("port", "Simulator port (0: any free port).", "port", "0");
    const QCommandLineOption exitOption("exit-after-ms", "Quit after this many milliseconds.",
                                        "ms");
    const QCommandLineOption screenOption(
        "screen", "The phone screen in logical points, e.g. 320x640 (default 390x844).",
        "WIDTHxHEIGHT", "390x844");
    parser.addOptions({settingsOption, platformOption, partnerOption, colorOption, logoOption,
                       ratioOption, envOption, deviceOption, referralOption, campaignOption,
                       cameraOption, scenarioOption, walkthroughOption, panelOption, portOption,
                       exitOption, screenOption});
    parser.process(app);

    const QSize phone = screenSizeOf(parser.value(screenOption));
    if (phone.isEmpty()) {
        fail(QStringLiteral("--screen takes WIDTHxHEIGHT in logical points, such as 320x640"));
        return 2;
    }

    const bool walkthroughMode = parser.isSet(walkthroughOption);
    if (walkthroughMode && !parser.isSet(scenarioOption)) {
        fail(QStringLiteral("--walkthrough needs --scenario"));
        return 2;
    }

    // The scenario: what the simulator holds, the host's settings and the walkthrough's steps.
    nlohmann::ordered_json scenario = nlohmann::ordered_json::object();
    QString scenarioName;
    if (parser.isSet(scenarioOption)) {
        const QString path = scenarioPath(parser.value(scenarioOption));
        scenarioName = QFileInfo(path).completeBaseName();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("cannot read the scenario %1").arg(path));
            return 2;
        }
        try {
            scenario = nlohmann::ordered_json::parse(file.readAll().toStdString());
        } catch (const nlohmann::json::exception& error) {
            fail(QStringLiteral("the scenario %1 is not JSON: %2").arg(path, error.what()));
            return 2;
        }
    }

    DemoHost::Settings settings;
    if (scenario.contains("host")) {
        settings.config =
            QJsonDocument::fromJson(QByteArray::fromStdString(scenario.at("host").dump())).object();
    }
    if (parser.isSet(settingsOption)) {
        const auto fromFile = readSettingsFile(parser.value(settingsOption));
        if (!fromFile)
            return 2;
        for (auto it = fromFile->begin(); it != fromFile->end(); ++it)
            settings.config.insert(it.key(), it.value());
    }
    const auto setText = [&](const QCommandLineOption& option, const char* key) {
        if (parser.isSet(option))
            settings.config.insert(QLatin1String(key), parser.value(option));
    };
    setText(partnerOption, "partner_code");
    setText(colorOption, "color");
    setText(logoOption, "logo");
    setText(envOption, "env");
    setText(deviceOption, "device_type");
    setText(referralOption, "referral_code");
    setText(campaignOption, "campaign_id");
    if (parser.isSet(ratioOption))
        settings.config.insert(QStringLiteral("logo_ratio"), parser.value(ratioOption).toDouble());
    settings.silent = scenario.value("silentHost", false);
    QString platform = parser.value(platformOption);
    if (!parser.isSet(platformOption) && scenario.contains("platform"))
        platform = QString::fromStdString(scenario.at("platform").get<std::string>());
    settings.ios = platform.compare(QLatin1String("ios"), Qt::CaseInsensitive) == 0;

    QStringList qmlWarnings;
    if (walkthroughMode) {
        g_qmlWarnings = &qmlWarnings;
        g_nextHandler = qInstallMessageHandler(noteQmlWarnings);
    }

    // A walkthrough runs the module's clock itself, so countdowns can be skipped.
    std::unique_ptr<ekyc::VirtualTimers> virtualTimers;
    if (walkthroughMode) {
        virtualTimers = std::make_unique<ekyc::VirtualTimers>();
        ekyc::Timers::setCurrent(virtualTimers.get());
    }

    // The onboarding service on loopback, trusted through its own CA.
    ekyc::sim::OnboardingSimulator simulator;
    std::optional<ekyc::sim::TestCertificates> certificates;
    try {
        // Made by the build; made afresh only when they are gone or have expired.
        certificates =
            ekyc::sim::TestCertificates::load(QStringLiteral(EKYC_DEMO_CERTIFICATES_DIR));
        if (!certificates)
            certificates = ekyc::sim::TestCertificates::generate();
        if (!scenario.is_null())
            simulator.loadScenario(nlohmann::json::parse(scenario.dump()));
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
        return 2;
    }
    if (simulator.listen(certificates->serverCertificate, certificates->serverKey,
                         quint16(parser.value(portOption).toUInt())) == 0) {
        fail(QStringLiteral("the simulator cannot listen on 127.0.0.1"));
        return 2;
    }
    const QString base = simulator.baseUrl();
    ekyc::ServiceConfig::setService({base, base, base}, {certificates->caCertificate});
    // The module's built-in logo lives on the bank's site, out of the demo's reach: unless the
    // settings name one, the banner shows the logo the simulator serves.
    if (!settings.config.contains(QStringLiteral("logo"))) {
        settings.config.insert(QStringLiteral("logo"),
                               base + QLatin1String(ekyc::sim::OnboardingSimulator::hostLogoPath));
    }
    ekyc::Console::print(
        QStringLiteral("[host] onboarding service simulator at ") + base +
        (scenarioName.isEmpty() ? QString() : QStringLiteral(", scenario ") + scenarioName));

    DemoHost host(settings);
    ekyc::CallbackHostBridge bridge([&host](QString channel, QString method, QVariant argument) {
        return host.handle(std::move(channel), std::move(method), std::move(argument));
    });
    ekyc::HostBridge::setCurrent(&bridge);
    ekyc::QtUrlLauncher desktopUrls;
    PrintingUrlLauncher printedUrls;
    ekyc::UrlLauncher::setCurrent(walkthroughMode ? static_cast<ekyc::UrlLauncher*>(&printedUrls)
                                                  : &desktopUrls);
    ekyc::PlatformInfo::current().setIOS(settings.ios);
    ekyc::PlatformInfo::current().setBottomInset(settings.ios ? 34 : 0);
    ekyc::PlatformInfo::current().setTopInset(settings.ios ? 47 : 0);
    ekyc::PlatformInfo::current().setScreenSize(phone);
    ekyc::registerFonts();

    // Cameras: pictures filmed by the simulated cameras, or the machine's own.
    ekyc::SimulatedCameraService simulatedCameras(CameraScenes::phoneCameras());
    ekyc::QtCameraService realCameras;
    std::unique_ptr<CameraScenes> scenes;
    const bool realCamera = parser.value(cameraOption) == QLatin1String("real");
    if (realCamera && QMediaDevices::videoInputs().isEmpty())
        fail(QStringLiteral("this machine has no camera: the simulated cameras film instead"));
    if (realCamera && !QMediaDevices::videoInputs().isEmpty()) {
        ekyc::CameraService::setCurrent(&realCameras);
    } else {
        try {
            scenes = std::make_unique<CameraScenes>(simulatedCameras,
                                                    *ekyc::EKycModule::instance().navigator());
        } catch (const std::exception& error) {
            fail(QString::fromUtf8(error.what()));
            return 2;
        }
        ekyc::CameraService::setCurrent(&simulatedCameras);
    }

    QQuickView view;
    view.setTitle(QStringLiteral("Talvik eKYC — demo host"));
    view.rootContext()->setContextProperty(QStringLiteral("host"), &host);
    const bool panel = !walkthroughMode && !parser.isSet(panelOption);
    view.setInitialProperties({{QStringLiteral("showPanel"), panel},
                               {QStringLiteral("phoneWidth"), phone.width()},
                               {QStringLiteral("phoneHeight"), phone.height()}});
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    ekyc::EKycModule::prepareEngine(view.engine());
    view.resize(phone.width() + (panel ? 320 : 0), phone.height());
    view.setColor(Qt::white);

    bool moduleClosed = false;
    QObject::connect(&ekyc::EKycModule::instance(), &ekyc::EKycModule::closeRequested, &app, [&] {
        moduleClosed = true;
        ekyc::Console::print(QStringLiteral("[host] the module closed its view"));
        if (!walkthroughMode)
            QGuiApplication::quit();
    });

    const auto runWalkthrough = [&] {
        QDir pictures(parser.value(walkthroughOption));
        if (!pictures.mkpath(QStringLiteral("."))) {
            fail(QStringLiteral("cannot make the folder %1").arg(pictures.path()));
            QGuiApplication::exit(2);
            return;
        }
        for (const QString& old : pictures.entryList({QStringLiteral("*.png")}, QDir::Files))
            pictures.remove(old);
        Walkthrough::Context context;
        context.window = &view;
        context.screen = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("hostPhone"));
        context.host = &host;
        context.simulator = &simulator;
        context.timers = virtualTimers.get();
        context.moduleClosed = [&moduleClosed] { return moduleClosed; };
        // The host opens the module again, as a customer who starts over: the closed view goes,
        // the module starts, a new view shows it. A host that keeps its view starts the module
        // again in it.
        context.reopenModule = [&view, &moduleClosed](bool keepView) -> QCoro::Task<> {
            QQuickItem* holder =
                keepView ? nullptr
                         : view.rootObject()->findChild<QQuickItem*>(QStringLiteral("hostModule"));
            if (holder)
                holder->setProperty("active", false);
            co_await ekyc::EKycModule::instance().start();
            moduleClosed = false;
            if (holder)
                holder->setProperty("active", true);
        };
        Walkthrough walkthrough(context, scenarioName,
                                scenario.value("walkthrough", nlohmann::ordered_json::array()),
                                pictures);
        int code = walkthrough.run();
        for (const QString& warning : std::as_const(qmlWarnings)) {
            fail(QStringLiteral("QML warning during the walkthrough: ") + warning);
            code = 1;
        }
        QGuiApplication::exit(code);
    };

    [](QQuickView* view, std::function<void()> then) -> QCoro::Task<> {
        co_await ekyc::EKycModule::instance().start();
        view->setSource(QUrl(QStringLiteral("qrc:/demo_host/DemoHostWindow.qml")));
        if (!view->rootObject()) {
            for (const QQmlError& error : view->errors())
                std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
            QGuiApplication::exit(2);
            co_return;
        }
        view->rootObject()->setProperty("moduleUrl", ekyc::EKycModule::rootUrl());
        view->show();
        if (then)
            QTimer::singleShot(0, view, then);
    }(&view, walkthroughMode ? std::function<void()>(runWalkthrough) : std::function<void()>());

    if (parser.isSet(exitOption))
        QTimer::singleShot(parser.value(exitOption).toInt(), &app, &QGuiApplication::quit);
    const int code = app.exec();
    // Calls still in flight end first, while everything their callers touch is still there.
    ekyc::ApiHelper::abortAll();
    // The pages go before the seams they use (cameras, timers, host).
    view.setSource({});
    ekyc::Navigator* navigator = ekyc::EKycModule::instance().navigator();
    while (navigator->count() > 0)
        navigator->remove(navigator->top());
    QCoreApplication::processEvents();
    // The event loop has ended, so the pages' deleteLater would never run: they would go only
    // with the module's own static objects at exit, after the loading overlay a waiting page
    // still holds, and take the heap down with them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ekyc::Timers::setCurrent(nullptr);
    ekyc::HostBridge::setCurrent(nullptr);
    ekyc::UrlLauncher::setCurrent(nullptr);
    ekyc::CameraService::setCurrent(nullptr);
    if (g_qmlWarnings) {
        qInstallMessageHandler(g_nextHandler);
        g_qmlWarnings = nullptr;
    }
    return code;
}
