/*
 * Tests the step-one page state against a scripted host through test::TestModule. Each test
 * scripts the host's answer to a channel call and builds an EKycStepOnePageState. It then runs one
 * of the page's coroutines to completion with QCoro::waitFor, or drives it with module.advance.
 * Finally it checks the AppConfig singleton, the EKycStepOneNotifier held in AppScope, the printed
 * lines, the recorded host calls and EKycModule's closeRequested signal. Settings come back as the
 * answer to the "set_config" method on the "config" channel, while the close question goes out as
 * "close" on the "close" channel.
 */
#include "helpers/app_config.h"
#include "main/app_scope.h"
#include "main/ekyc_module.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_one/ekyc_step_one_page_state.h"
#include "start_module.h"
#include "test_module.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace ekyc;

namespace {

// Sets every key the settings checks read, with logo_ratio as a JSON real; the text is also
// expected back verbatim after "SET-CONFIG result".
const QString kFullSettings = QStringLiteral(
    "{\"partner_code\": \"PARTNER1\", \"color\": \"#E10700\", \"device_type\": \"TABLET\", "
    "\"logo\": \"https://host.example/logo.png\", \"referral_code\": \"REF7\", "
    "\"campaign_id\": \"SUMMER\", \"logo_ratio\": 2.5, \"env\": \"dev\"}");

} // namespace

class TestStepOnePageState : public QObject {
    Q_OBJECT

private slots:
    // AppScope is reset before and after each test, so a notifier or settings left by an earlier
    // test cannot satisfy this test's checks.
    void init() { AppScope::instance().reset(); }
    void cleanup() { AppScope::instance().reset(); }

    // A full answer fills every AppConfig optional, and the partner code also reaches the step-one
    // notifier.
    void settingsAreAppliedAndPrinted() {
        test::TestModule module;
        module.host().answer("config", "set_config", kFullSettings);
        EKycStepOnePageState page;
        QCoro::waitFor(page.getConfig());

        const AppConfig& config = AppConfig::instance();
        QCOMPARE(config.partnerCode(), std::optional<QString>("PARTNER1"));
        QCOMPARE(config.color(), std::optional<QString>("#E10700"));
        QCOMPARE(config.deviceType(), std::optional<QString>("TABLET"));
        QCOMPARE(config.logo(), std::optional<QString>("https://host.example/logo.png"));
        QCOMPARE(config.referralCode(), std::optional<QString>("REF7"));
        QCOMPARE(config.campaignId(), std::optional<QString>("SUMMER"));
        QCOMPARE(config.logoRatio(), std::optional<double>(2.5));
        QCOMPARE(config.env(), std::optional<QString>("dev"));
        QCOMPARE(AppScope::instance().get<EKycStepOneNotifier>()->partnerCode(), "PARTNER1");

        const QStringList lines = module.lines();
        QVERIFY(lines.size() >= 4);
        // Two start lines are printed, the first with the version, then the end line, then the
        // host's answer text unchanged.
        QCOMPARE(lines.mid(0, 4),
                 (QStringList{"EKYC SET-CONFIG start version 1.0.4", "EKYC SET-CONFIG start",
                              "EKYC SET-CONFIG end", "SET-CONFIG result " + kFullSettings}));
        QCOMPARE(module.host().calls().size(), 1);
        // The settings request is sent with no argument, which shows as an invalid QVariant.
        QVERIFY(!module.host().calls().first().argument.isValid());
    }

    // Numeric logo_ratio values become doubles (2 gives 2.0), text or boolean values give 1.0, and
    // null or a missing key leave no value.
    void logoRatioRules_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<std::optional<double>>("ratio");
        QTest::newRow("integer") << "{\"logo_ratio\": 2}" << std::optional<double>(2.0);
        QTest::newRow("real") << "{\"logo_ratio\": 2.5}" << std::optional<double>(2.5);
        QTest::newRow("text") << "{\"logo_ratio\": \"2\"}" << std::optional<double>(1.0);
        QTest::newRow("boolean") << "{\"logo_ratio\": true}" << std::optional<double>(1.0);
        QTest::newRow("null") << "{\"logo_ratio\": null}" << std::optional<double>();
        QTest::newRow("absent") << "{}" << std::optional<double>();
    }
    void logoRatioRules() {
        QFETCH(QString, settings);
        QFETCH(std::optional<double>, ratio);
        test::TestModule module;
        module.host().answer("config", "set_config", settings);
        EKycStepOnePageState page;
        QCoro::waitFor(page.getConfig());
        QCOMPARE(AppConfig::instance().logoRatio(), ratio);
        // An absent partner code reaches the step-one state as the empty text.
        QCOMPARE(AppScope::instance().get<EKycStepOneNotifier>()->partnerCode(), QString());
        // None of these answers has a partner_code key, so AppConfig keeps no partner code.
        QCOMPARE(AppConfig::instance().partnerCode(), std::optional<QString>());
    }

    // Every value is read before any is applied: one bad value leaves every default.
    void badSettingsApplyNothing_data() {
        // The answer is a QVariant rather than a QString so that answers which are not text, or no
        // answer at all, can be scripted.
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("printed");
        QTest::newRow("number as partner code")
            << QVariant("{\"partner_code\": 12, \"color\": \"#000000\"}")
            << "SET-CONFIG result {\"partner_code\": 12, \"color\": \"#000000\"}";
        QTest::newRow("number as env, after good keys")
            << QVariant("{\"partner_code\": \"P\", \"color\": \"#000000\", \"env\": 1}")
            << "SET-CONFIG result {\"partner_code\": \"P\", \"color\": \"#000000\", \"env\": 1}";
        QTest::newRow("not JSON") << QVariant("partner_code=P")
                                  << "SET-CONFIG result partner_code=P";
        QTest::newRow("JSON list") << QVariant("[1, 2]") << "SET-CONFIG result [1, 2]";
        // An invalid QVariant, meaning no answer, prints as the JSON word null.
        QTest::newRow("no answer") << QVariant() << "SET-CONFIG result null";
        // An answer that is not a text prints as compact JSON.
        QTest::newRow("map, not a text")
            << QVariant(QVariantMap{{"partner_code", "P"}, {"logo_ratio", 2.5}})
            << "SET-CONFIG result {\"logo_ratio\":2.5,\"partner_code\":\"P\"}";
        QTest::newRow("list, not a text")
            << QVariant(QVariantList{"P", 1, true, QVariant::fromValue(nullptr)})
            << "SET-CONFIG result [\"P\",1,true,null]";
    }
    // Bad input applies nothing: the defaults stay, exactly five lines are printed, the fifth
    // holds a non-empty error, and the settings are no longer pending.
    void badSettingsApplyNothing() {
        QFETCH(QVariant, answer);
        QFETCH(QString, printed);
        test::TestModule module;
        module.host().answer("config", "set_config", answer);
        EKycStepOnePageState page;
        QCoro::waitFor(page.getConfig());
        QVERIFY(!AppConfig::instance().partnerCode());
        QVERIFY(!AppConfig::instance().color());
        QVERIFY(!AppConfig::instance().logo());
        QCOMPARE(AppScope::instance().get<EKycStepOneNotifier>()->partnerCode(), QString());
        const QStringList lines = module.lines();
        QCOMPARE(lines.size(), 5); // start, start, end, result, the error
        QCOMPARE(lines[3], printed);
        QVERIFY(!lines[4].isEmpty());
        // A failed parse still ends the pending state, so the page does not wait on settings that
        // never arrive.
        QVERIFY(!AppScope::instance().get<EKycStepOneNotifier>()->settingsPending());
    }

    // When the host call fails, its error text is printed where the end and result lines would go,
    // and no setting is applied.
    void failedHostCallIsPrinted() {
        test::TestModule module;
        module.host().fail("config", "set_config", "channel not implemented");
        EKycStepOnePageState page;
        QCoro::waitFor(page.getConfig());
        QCOMPARE(module.lines(), (QStringList{"EKYC SET-CONFIG start version 1.0.4",
                                              "EKYC SET-CONFIG start", "channel not implemented"}));
        QVERIFY(!AppConfig::instance().logo());
        QVERIFY(!AppScope::instance().get<EKycStepOneNotifier>()->settingsPending());
    }

    // Two setUp calls before queued work runs still make only one config call, and the notifier
    // takes its camera list from EKycModule.
    void setUpFetchesOnceAndHandsOverTheCameras() {
        test::TestModule module;
        module.host().answer("config", "set_config", "{}");
        EKycStepOnePageState page;
        page.setUp();
        page.setUp();
        // advance(0) lets the work queued by setUp run, including the host call.
        module.advance(0);
        QCOMPARE(module.host().callsOn("config").size(), 1);
        QCOMPARE(AppScope::instance().get<EKycStepOneNotifier>()->cameras(),
                 EKycModule::instance().cameras());
    }

    // Only the text "true" closes the module: false, empty text, no value, a boolean true and a
    // host error all leave it open.
    void iosClosesOnlyWhenTheHostAgrees_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("closes");
        QTest::newRow("true") << QVariant("true") << false << true;
        QTest::newRow("false") << QVariant("false") << false << false;
        QTest::newRow("empty text") << QVariant("") << false << false;
        QTest::newRow("no value") << QVariant() << false << false;
        // A boolean rather than the text "true", so it does not count as agreement.
        QTest::newRow("boolean true") << QVariant(true) << false << false;
        QTest::newRow("error") << QVariant() << true << false;
    }
    void iosClosesOnlyWhenTheHostAgrees() {
        QFETCH(QVariant, answer);
        QFETCH(bool, fails);
        QFETCH(bool, closes);
        test::TestModule module;
        // Closing asks the host first only when the platform reports iOS; androidClosesAtOnce
        // covers the other case.
        module.platform().setIOS(true);
        if (fails)
            module.host().fail("close", "close", "host refused");
        else
            module.host().answer("close", "close", answer);
        QSignalSpy closed(&EKycModule::instance(), &EKycModule::closeRequested);
        EKycStepOnePageState page;
        QCoro::waitFor(page.onStepOneBackPressed());
        QCOMPARE(closed.size(), closes ? 1 : 0);
        const auto calls = module.host().callsOn("close");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].method, "close");
        // The close question carries a map whose "data" entry is "EKyc Closing".
        QCOMPARE(calls[0].argument.toMap(), (QVariantMap{{"data", "EKyc Closing"}}));
        // No outcome prints a line or shows a toast, not even a host error.
        QVERIFY(module.lines().isEmpty());
        QVERIFY(module.toasts().isEmpty());
    }

    // The host opens the module again while its answer to the earlier customer's close question
    // is still out: that answer closes nothing of the new run.
    void closeAnswerOfAnEarlierRunClosesNothing() {
        test::TestModule module;
        module.platform().setIOS(true);
        // The close call stays unanswered until releasePending supplies the answer later.
        module.host().neverAnswer("close", "close");
        QSignalSpy closed(&EKycModule::instance(), &EKycModule::closeRequested);
        EKycStepOnePageState page;
        // backPressed starts the close without being awaited, and advance(0) lets it send the
        // question.
        page.backPressed();
        module.advance(0);
        QCOMPARE(module.host().callsOn("close").size(), 1);

        // A new run starts before the earlier run's answer "true" arrives, and that late answer
        // must not emit closeRequested.
        test::startModule();
        module.host().releasePending(QStringLiteral("true"));
        module.advance(0);
        QCOMPARE(closed.size(), 0);
    }

    // Without iOS, closeRequested fires at once; the scripted "false" is never asked for, so no
    // host call is recorded.
    void androidClosesAtOnce() {
        test::TestModule module;
        module.host().answer("close", "close", "false");
        QSignalSpy closed(&EKycModule::instance(), &EKycModule::closeRequested);
        EKycStepOnePageState page;
        QCoro::waitFor(page.onStepOneBackPressed());
        QCOMPARE(closed.size(), 1);
        QVERIFY(module.host().calls().isEmpty());
    }
};

QTEST_MAIN(TestStepOnePageState)
#include "tst_step_one_page_state.moc"
