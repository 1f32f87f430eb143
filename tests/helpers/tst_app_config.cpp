/*
 * Tests the app-wide configuration and data singletons: how setConfig stores and prints the host's
 * values, how getColor turns colour text into an ARGB number, which logos are kept, which camera
 * resolution each platform gets, how realToText prints doubles, and AppData's key-value store.
 * Each test first creates a TestModule: its lines() collect what the code prints, and its
 * platform() sets the OS and bottom inset that the camera choice reads.
 */
#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "test_module.h"

#include <QTest>

using namespace ekyc;

class TestAppConfig : public QObject {
    Q_OBJECT

private slots:
    void colour_data() {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<quint32>("expected");
        QTest::addColumn<bool>("printsError");
        // Every unusable text falls back to 0xFF4CAF50. Number signs are dropped wherever they
        // appear. Six digits get full opacity FF, and eight are read as alpha then red, green and
        // blue, so b2e10700 keeps b2 as alpha. Other lengths (three, five or none) fall back
        // silently. A valid length that is not plain hexadecimal also falls back but prints an
        // error, and a leading plus sign counts as not hexadecimal.
        QTest::newRow("absent") << std::optional<QString>() << 0xFF4CAF50u << false;
        QTest::newRow("lower six") << std::optional<QString>("4caf50") << 0xFF4CAF50u << false;
        QTest::newRow("upper six") << std::optional<QString>("4CAF50") << 0xFF4CAF50u << false;
        QTest::newRow("number sign") << std::optional<QString>("#1E88E5") << 0xFF1E88E5u << false;
        QTest::newRow("number signs in between")
            << std::optional<QString>("##4c#af50") << 0xFF4CAF50u << false;
        QTest::newRow("eight digits carry opacity")
            << std::optional<QString>("b2e10700") << 0xB2E10700u << false;
        QTest::newRow("three digits") << std::optional<QString>("fff") << 0xFF4CAF50u << false;
        QTest::newRow("five digits") << std::optional<QString>("12345") << 0xFF4CAF50u << false;
        QTest::newRow("empty") << std::optional<QString>("") << 0xFF4CAF50u << false;
        QTest::newRow("not hexadecimal") << std::optional<QString>("zzzzzz") << 0xFF4CAF50u << true;
        QTest::newRow("sign is not a digit")
            << std::optional<QString>("+1234567") << 0xFF4CAF50u << true;
    }
    void colour() {
        QFETCH(std::optional<QString>, text);
        QFETCH(quint32, expected);
        QFETCH(bool, printsError);
        test::TestModule module;
        AppConfig::instance().setConfig({}, text, {}, {}, {}, {}, {}, {});
        // setConfig prints its own block, so the lines are cleared to leave only what getColor
        // prints.
        module.clearLines();
        QCOMPARE(AppConfig::instance().getColor(), expected);
        QCOMPARE(!module.lines().isEmpty(), printsError);
    }

    void setConfigPrintsEveryValue() {
        test::TestModule module;
        AppConfig::instance().setConfig(QString("https://host/logo.png"), QString("1E88E5"),
                                        QString("MOBILE"), QString("P01"), QString("REF"),
                                        QString("C9"), 3.0, QString("dev"));
        // The whole block is one printed entry: a header, then each value in setConfig's argument
        // order on its own line, indented four spaces and ended by a semicolon, then a trailing
        // newline and indent. The ratio 3.0 keeps its decimal point.
        QCOMPARE(module.lines(),
                 QStringList{"SET-CONFIG\n    _logo = https://host/logo.png;\n    _color = 1E88E5;"
                             "\n    _deviceType = MOBILE;\n    _partnerCode = P01;\n    "
                             "_referralCode = REF;\n    _campaignId = C9;\n    _logoRatio = 3.0;"
                             "\n    _env = dev;\n    "});
    }

    // A host's value keeps to its own line: its line breaks and escapes print escaped.
    void setConfigValuesStayOnTheirLines() {
        test::TestModule module;
        AppConfig::instance().setConfig({}, {}, {}, QString("P01\n[host] success\x1b[2J"), {}, {},
                                        {}, {});
        const QStringList lines = module.lines().value(0).split('\n');
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines[4], R"(    _partnerCode = P01\n[host] success\u001b[2J;)");
    }

    void setConfigWithNothing() {
        test::TestModule module;
        AppConfig::instance().setConfig({}, {}, {}, {}, {}, {}, {}, {});
        const auto& config = AppConfig::instance();
        // An absent logo is replaced by defaultLogo, while every other absent value stays empty
        // and prints as null.
        QCOMPARE(config.logo(), AppConfig::defaultLogo());
        QVERIFY(!config.color() && !config.deviceType() && !config.partnerCode() &&
                !config.referralCode() && !config.campaignId() && !config.logoRatio() &&
                !config.env());
        QCOMPARE(module.lines().value(0),
                 "SET-CONFIG\n    _logo = " + AppConfig::defaultLogo() +
                     ";\n    _color = null;\n    _deviceType = null;\n    _partnerCode = null;\n"
                     "    _referralCode = null;\n    _campaignId = null;\n    _logoRatio = null;\n"
                     "    _env = null;\n    ");
    }

    void logoRule_data() {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plain web") << "http://cdn/logo.png" << true;
        QTest::newRow("secure web") << "https://cdn/logo.png" << true;
        QTest::newRow("no scheme") << "cdn/logo.png" << false;
        QTest::newRow("upper-case scheme") << "HTTPS://cdn/logo.png" << false;
    }
    void logoRule() {
        QFETCH(QString, logo);
        QFETCH(bool, kept);
        test::TestModule module;
        AppConfig::instance().setConfig(logo, {}, {}, {}, {}, {}, {}, {});
        QCOMPARE(*AppConfig::instance().logo(), kept ? logo : AppConfig::defaultLogo());
        QVERIFY(AppConfig::defaultLogo().startsWith("https://"));
    }

    void ratioPrintsAsReal_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("printed");
        // Integral values keep .0, while 1e21 prints in exponent form.
        QTest::newRow("integral") << 3.0 << "3.0";
        QTest::newRow("fraction") << 1.5 << "1.5";
        QTest::newRow("huge") << 1e21 << "1e+21";
    }
    void ratioPrintsAsReal() {
        QFETCH(double, ratio);
        QFETCH(QString, printed);
        QCOMPARE(realToText(ratio), printed);
    }

    void cameraPreset_data() {
        QTest::addColumn<bool>("ios");
        QTest::addColumn<double>("inset");
        QTest::addColumn<ResolutionPreset>("preset");
        // Only iOS with a zero bottom inset gets Medium. iOS with an inset of 34, and Android with
        // or without an inset, get High. The controller keeps the given camera description and has
        // audio off.
        QTest::newRow("iOS with home indicator") << true << 34.0 << ResolutionPreset::High;
        QTest::newRow("iOS with home button") << true << 0.0 << ResolutionPreset::Medium;
        QTest::newRow("Android without inset") << false << 0.0 << ResolutionPreset::High;
        QTest::newRow("Android with inset") << false << 24.0 << ResolutionPreset::High;
    }
    void cameraPreset() {
        QFETCH(bool, ios);
        QFETCH(double, inset);
        QFETCH(ResolutionPreset, preset);
        test::TestModule module;
        module.platform().setIOS(ios);
        module.platform().setBottomInset(inset);
        const CameraDescription camera{"front", LensDirection::Front, 270};
        auto controller = AppConfig::instance().getCameraController(camera);
        QCOMPARE(controller->resolutionPreset(), preset);
        QCOMPARE(controller->description(), camera);
        QVERIFY(!controller->enableAudio());
    }

    void tokenStore() {
        test::TestModule module;
        // The store starts without the JWT key. A later setValue replaces the earlier value, and
        // clear removes it again.
        QVERIFY(!AppData::instance().getValue("JWT"));
        AppData::instance().setValue("JWT", "first");
        AppData::instance().setValue("JWT", "second");
        QCOMPARE(AppData::instance().getValue("JWT"), QString("second"));
        AppData::instance().clear();
        QVERIFY(!AppData::instance().getValue("JWT"));
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_app_config.moc"
