/*
 * Fetches the host's settings once per run of the module and closes the module from the step-one
 * page's back arrow. setUp connects to the module's started signal, so each run goes through
 * takeUpRun. takeUpRun asks the step-one notifier whether this run still needs its settings and
 * hands it the run's cameras. getConfig raises the notifier's pending flag, awaits the host's
 * answer, parses all of it into HostSettings and only then applies it to the notifier's partner
 * code and the app config. Answers that arrive after the run has changed are dropped by comparing
 * the run id taken before the await.
 */
#include "step_one/ekyc_step_one_page_state.h"

#include "apis/models/json_fields.h"
#include "helpers/app_config.h"
#include "helpers/console.h"
#include "helpers/module_run.h"
#include "main/app_scope.h"
#include "main/ekyc_module.h"
#include "platform/host_bridge.h"
#include "platform/platform_info.h"
#include "step_one/ekyc_step_one_notifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

#include <optional>
#include <stdexcept>

namespace ekyc {

namespace {

// A field stays nullopt when the host's JSON lacks the key or holds null, and is passed to
// AppConfig::setConfig in that state.
struct HostSettings {
    std::optional<QString> partnerCode;
    std::optional<QString> color;
    std::optional<QString> deviceType;
    std::optional<QString> logo;
    std::optional<QString> referralCode;
    std::optional<QString> campaignId;
    std::optional<double> logoRatio;
    std::optional<QString> env;
};

// A missing or null key gives nullopt. Any other non-string value, such as a number or a boolean,
// throws. getConfig catches and prints that error, so the whole answer is then left unapplied.
std::optional<QString> readText(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::runtime_error(std::string("The host setting \"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

// Any value that is no number counts as a ratio of 1.
std::optional<double> readRatio(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (it->is_number())
        return it->get<double>();
    return 1.0;
}

// Every value is read before anything is applied, so a bad key leaves all the defaults.
HostSettings parseSettings(const QVariant& answer) {
    // The host must answer with JSON as text; a map that already arrives decoded in the QVariant
    // is refused here, though answerText can still print it.
    if (answer.typeId() != QMetaType::QString)
        throw std::runtime_error("The host's settings are not a text");
    const Json object = Json::parse(answer.toString().toStdString());
    if (!object.is_object())
        throw std::runtime_error("The host's settings are not a JSON object");
    HostSettings settings;
    settings.partnerCode = readText(object, "partner_code");
    settings.color = readText(object, "color");
    settings.deviceType = readText(object, "device_type");
    settings.logo = readText(object, "logo");
    settings.referralCode = readText(object, "referral_code");
    settings.campaignId = readText(object, "campaign_id");
    settings.logoRatio = readRatio(object, "logo_ratio");
    settings.env = readText(object, "env");
    return settings;
}

// The host's answer as printed: a text as it came, a map or a list as compact JSON.
QString answerText(const QVariant& answer) {
    // A missing or null answer prints as the word null rather than as an empty line.
    if (!answer.isValid() || answer.isNull())
        return QStringLiteral("null");
    const QJsonValue json = QJsonValue::fromVariant(answer);
    if (json.isObject())
        return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    if (json.isArray())
        return QString::fromUtf8(QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
    // Numbers, booleans and other plain values print through QVariant's text conversion.
    return answer.toString();
}

} // namespace

EKycStepOnePageState::EKycStepOnePageState(QObject* parent)
    : QObject(parent) {}

void EKycStepOnePageState::setUp() {
    // The guard stops a page that is set up twice from connecting to started twice, which would
    // run takeUpRun twice on each start.
    if (m_setUp)
        return;
    m_setUp = true;
    connect(&EKycModule::instance(), &EKycModule::started, this, &EKycStepOnePageState::takeUpRun);
    // The connection covers only later starts, so the run already going is taken up here at once.
    takeUpRun();
}

void EKycStepOnePageState::takeUpRun() {
    EKycStepOneNotifier* stepOne = AppScope::instance().get<EKycStepOneNotifier>();
    if (stepOne->takeSettingsQuestion())
        getConfig();
    stepOne->setCameras(EKycModule::instance().cameras());
}

QCoro::Task<> EKycStepOnePageState::getConfig() {
    EKycStepOneNotifier* stepOne = AppScope::instance().get<EKycStepOneNotifier>();
    // The notifier may be destroyed while the host call is awaited, so it is held through a
    // QPointer and checked before each later use.
    QPointer<EKycStepOneNotifier> guard = stepOne;
    // Raised before the call, so a submit started meanwhile waits for these settings (see
    // callStepOne).
    stepOne->setSettingsPending(true);
    Console::print(QStringLiteral("EKYC SET-CONFIG start version 1.0.4"));
    Console::print(QStringLiteral("EKYC SET-CONFIG start"));
    // Taken before the await; comparing it afterwards tells an answer to this run from one to a
    // run that has since closed or started again.
    const quint64 run = ModuleRun::instance().current();
    try {
        const QVariant answer = co_await HostBridge::current().invokeMethod(
            QStringLiteral("config"), QStringLiteral("set_config"), QVariant());
        // An answer to a run that has ended: a module opened again asks for its own settings.
        if (!ModuleRun::instance().isCurrent(run)) {
            Console::print(
                QStringLiteral("SET-CONFIG result dropped: the module closed or started again"));
            co_return;
        }
        Console::print(QStringLiteral("EKYC SET-CONFIG end"));
        Console::print(QStringLiteral("SET-CONFIG result ") + answerText(answer));
        const HostSettings settings = parseSettings(answer);
        // A missing partner code clears any earlier one rather than keeping it.
        if (guard)
            guard->setPartnerCode(settings.partnerCode.value_or(QString()));
        AppConfig::instance().setConfig(settings.logo, settings.color, settings.deviceType,
                                        settings.partnerCode, settings.referralCode,
                                        settings.campaignId, settings.logoRatio, settings.env);
    } catch (const std::exception& error) {
        // A failure that belongs to an ended run is neither printed nor allowed to reach the line
        // that lowers the pending flag, which a newer run's fetch may have raised.
        if (!ModuleRun::instance().isCurrent(run))
            co_return;
        Console::print(QString::fromUtf8(error.what()));
    }
    // Reached after a success or a failure in the current run, so a submit waiting on the flag is
    // released either way.
    if (guard)
        guard->setSettingsPending(false);
}

QCoro::Task<> EKycStepOnePageState::onStepOneBackPressed() {
    // The host is asked first only on iOS; on other platforms the view closes at once.
    if (!PlatformInfo::current().isIOS()) {
        EKycModule::instance().closeView();
        co_return;
    }
    QVariantMap request;
    request.insert(QStringLiteral("data"), QStringLiteral("EKyc Closing"));
    const quint64 run = ModuleRun::instance().current();
    try {
        const QVariant answer = co_await HostBridge::current().invokeMethod(
            QStringLiteral("close"), QStringLiteral("close"), request);
        // The host's answer to the customer before: it must not close the module it opened since.
        if (!ModuleRun::instance().isCurrent(run)) {
            Console::print(
                QStringLiteral("Close answer dropped: the module closed or started again"));
            co_return;
        }
        // Only the exact text "true" closes the view; any other answer, including a boolean true,
        // keeps it open.
        if (answer.typeId() == QMetaType::QString && answer.toString() == QStringLiteral("true"))
            EKycModule::instance().closeView();
    } catch (...) {
        // A host that refuses with an error keeps the module open, silently.
    }
}

} // namespace ekyc
