#include "apis/service_config.h"
#include "helpers/app_data.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "onboarding_simulator.h"
#include "qml_scene.h"
#include "step_four/ekyc_step_four_notifier.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace ekyc;

// Step 4.1 drawn by the module's root against the simulator, filled with taps and typing.
class TestStepFourPointOnePage : public QObject {
    Q_OBJECT

    sim::TestCertificates m_certs;
    std::unique_ptr<sim::OnboardingSimulator> m_sim;

    QJsonObject lastSubmit() const {
        for (qsizetype i = m_sim->requests().size() - 1; i >= 0; --i) {
            if (m_sim->requests()[i].path.endsWith(QLatin1String("additional/information")))
                return QJsonDocument::fromJson(m_sim->requests()[i].body).object();
        }
        return {};
    }

    // Picks the first item that the search lets through in the list a box opened.
    static void pickInList(test::QmlScene& scene, QQuickItem* box, const QString& search) {
        scene.tap(box, "stepFourPointOneScroll");
        QTRY_VERIFY(scene.find("searchableListPage"));
        // The list is searched once it has opened, as a customer would.
        QTRY_VERIFY(scene.root()->property("settled").toBool());
        if (!search.isEmpty()) {
            scene.tap(scene.find("searchField"));
            scene.type(search);
        }
        QTRY_VERIFY(scene.find("searchableItem0"));
        QVERIFY(!scene.find("searchableItem1")); // the search left one item
        scene.tap(scene.find("searchableItem0"));
        QTRY_VERIFY(!scene.find("searchableListPage"));
    }

private slots:
    void initTestCase() {
        m_certs = sim::TestCertificates::generate();
        m_sim = std::make_unique<sim::OnboardingSimulator>();
        QVERIFY(m_sim->listen(m_certs.serverCertificate, m_certs.serverKey) != 0);
        ServiceConfig::setService({m_sim->baseUrl(), m_sim->baseUrl(), m_sim->baseUrl()},
                                  {m_certs.caCertificate});
    }
    void cleanupTestCase() {
        m_sim.reset();
        ServiceConfig::reset();
    }

    void fillPickAndSubmit() {
        test::QmlScene scene;
        QVERIFY(scene.start());
        AppData::instance().setValue(
            "JWT", m_sim->createLead({"0912000001", "012345678901", "3-3", "NORMAL", "LEAD-01"}));
        openFlowPage(scene.navigator(), FlowPage::StepFourPointOne);
        auto* notifier = AppScope::instance().get<EKycStepFourNotifier>();
        QTRY_VERIFY(notifier->isFourPointOneLoaded());
        QTRY_VERIFY(scene.find("permanentPicker"));

        QQuickItem* gender = scene.find("genderRow");
        scene.tap(scene.find("checkedButton0", gender), "stepFourPointOneScroll");
        QCOMPARE(notifier->fourPointOneRequestModel().gender, QStringLiteral("0"));
        QQuickItem* us = scene.find("usCitizenRow");
        scene.tap(scene.find("checkedButton1", us), "stepFourPointOneScroll");
        QVERIFY(notifier->fourPointOneRequestModel().isUSCitizen);

        // The permanent address: a new province, then its district and ward.
        QQuickItem* permanent = scene.find("permanentPicker");
        pickInList(scene, scene.find("provinceBox", permanent), "ho chi");
        QCOMPARE(scene.find("districtBox", permanent)->property("text").toString(),
                 QStringLiteral("Chọn ..."));
        QVERIFY(notifier->fourPointOneRequestModel().residentialWardCode.isEmpty());
        pickInList(scene, scene.find("districtBox", permanent), {});
        pickInList(scene, scene.find("wardBox", permanent), "da kao");
        QCOMPARE(notifier->fourPointOneRequestModel().residentialWardCode, QStringLiteral("26734"));
        QVERIFY(!scene.texts("Phường Đa Kao", permanent).isEmpty());

        // The current address of its own.
        scene.tap(scene.find("useCurrentTap"), "stepFourPointOneScroll");
        QTRY_VERIFY(scene.find("currentPicker"));
        QQuickItem* current = scene.find("currentPicker");
        pickInList(scene, scene.find("provinceBox", current), "cao bang");
        pickInList(scene, scene.find("districtBox", current), {});
        pickInList(scene, scene.find("wardBox", current), {});
        scene.tap(scene.find("addressField", current), "stepFourPointOneScroll");
        scene.type("5 Hien");
        QCOMPARE(notifier->fourPointOneRequestModel().currentAddress, QStringLiteral("5 Hien"));

        scene.tap(scene.find("dropDown", scene.find("purposeDropDown")), "stepFourPointOneScroll");
        QQuickItem* overlay = scene.window()->contentItem();
        QTRY_VERIFY(scene.find("dropDownEntry4", overlay));
        scene.tap(scene.find("dropDownEntry4", overlay));
        QTRY_COMPARE(notifier->selectedUsesIndex(), 4);

        scene.tap(scene.find("submitButton"), "stepFourPointOneScroll");
        QTRY_COMPARE(scene.navigator().topPage()->component(),
                     flowPageUrl(FlowPage::StepFourPointTwo));
        const QJsonObject body = lastSubmit();
        QCOMPARE(body.value("gender").toString(), QStringLiteral("0"));
        QCOMPARE(body.value("isUSCitizen").toBool(), true);
        QCOMPARE(body.value("residentialProvinceCode").toString(), QStringLiteral("79"));
        QCOMPARE(body.value("residentialWard").toString(), QStringLiteral("Phường Đa Kao"));
        QCOMPARE(body.value("currentProvinceCode").toString(), QStringLiteral("04"));
        QCOMPARE(body.value("currentWardCode").toString(), QStringLiteral("01273"));
        QCOMPARE(body.value("currentAddress").toString(), QStringLiteral("5 Hien"));
        QCOMPARE(body.value("uses").toString(), QStringLiteral("CASH_FLOW"));
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }
};

QTEST_MAIN(TestStepFourPointOnePage)
#include "tst_step_four_point_one_page.moc"
