/*
 * Drives the step 4.1 page in a QML scene against a local onboarding simulator, tapping and typing
 * as a customer would, then checks the notifier's request model, what the page draws and the JSON
 * the simulator received. initTestCase starts the simulator with generated certificates and points
 * ServiceConfig at it, and init resets AppScope so each test gets a fresh EKycStepFourNotifier.
 * Each test creates its own lead and stores its token under "JWT" in AppData before it opens the
 * page. Scripted replies hold, fail or patch the get-lead and submit calls so that tests can see
 * what the page takes meanwhile. Tests that script replies first call clearScripts or releaseHeld
 * so earlier scripts do not reach them.
 */
#include "apis/service_config.h"
#include "helpers/app_data.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "onboarding_simulator.h"
#include "platform/navigator.h"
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
    // Created once in initTestCase and shared by every test, so its recorded requests pile up over
    // the run; lastSubmit reads them newest first for that reason.
    std::unique_ptr<sim::OnboardingSimulator> m_sim;

    // Walks the recorded requests from newest to oldest and parses the body of the first whose
    // path ends in "additional/information", so it gives the latest submit of the run; with none
    // recorded it returns an empty object, and every value() compared against it then fails
    // instead of crashing.
    QJsonObject lastSubmit() const {
        // The index is signed, so with no requests the start value is -1 and the loop body never
        // runs.
        for (qsizetype i = m_sim->requests().size() - 1; i >= 0; --i) {
            if (m_sim->requests()[i].path.endsWith(QLatin1String("additional/information")))
                return QJsonDocument::fromJson(m_sim->requests()[i].body).object();
        }
        return {};
    }

    // Picks the first item that the search lets through in the list a box opened.
    static void pickInList(test::QmlScene& scene, QQuickItem* box, const QString& search) {
        scene.tap(box, "stepFourPointOneScroll");
        // The list page opens asynchronously, hence the retrying wait.
        QTRY_VERIFY(scene.find("searchableListPage"));
        // The list is searched once it has opened, as a customer would.
        QTRY_VERIFY(scene.root()->property("settled").toBool());
        // An empty search works only where the list already holds a single item, since the check
        // below demands exactly one, e.g. the district list after the province picked in
        // fillPickAndSubmit.
        if (!search.isEmpty()) {
            scene.tap(scene.find("searchField"));
            scene.type(search);
        }
        QTRY_VERIFY(scene.find("searchableItem0"));
        QVERIFY(!scene.find("searchableItem1")); // the search left one item
        scene.tap(scene.find("searchableItem0"));
        // Waiting for the list to close confirms the pick was taken and that the caller's next tap
        // lands on the step page again.
        QTRY_VERIFY(!scene.find("searchableListPage"));
    }

    // Step 4.1 opened for a lead of its own, loaded and ready for taps; null when it did not
    // get there.
    NavigatorEntry* openForNewLead(test::QmlScene& scene) {
        // Starts at 20 and grows by one per call, so the first call makes phone "0912000021" and
        // ID "012345678921"; every call gets a lead apart from the fixed numbers ending 01 to 05
        // used by other tests.
        static int serial = 20;
        ++serial;
        AppData::instance().setValue(
            "JWT", m_sim->createLead({"09120000" + QString::number(serial),
                                      "0123456789" + QString::number(serial), "3-3",
                                      "NORMAL", "LEAD-01"}));
        NavigatorEntry* page = openFlowPage(scene.navigator(), FlowPage::StepFourPointOne);
        auto* notifier = AppScope::instance().get<EKycStepFourNotifier>();
        // qWaitFor returns false on timeout rather than failing the test, so the caller decides;
        // ready needs the notifier loaded, the permanent picker drawn and the loading overlay
        // gone.
        const bool ready = QTest::qWaitFor([&] {
            return notifier->isFourPointOneLoaded() && scene.find("permanentPicker") &&
                   !scene.find("loadingOverlay");
        });
        return ready ? page : nullptr;
    }

private slots:
    void initTestCase() {
        m_certs = sim::TestCertificates::generate();
        m_sim = std::make_unique<sim::OnboardingSimulator>();
        // A port of 0 from listen is treated as failure to start.
        QVERIFY(m_sim->listen(m_certs.serverCertificate, m_certs.serverKey) != 0);
        // All three service URLs point at the simulator, and its CA certificate is passed so the
        // client accepts the simulator's server certificate.
        ServiceConfig::setService({m_sim->baseUrl(), m_sim->baseUrl(), m_sim->baseUrl()},
                                  {m_certs.caCertificate});
    }
    void cleanupTestCase() {
        // The simulator goes first, then the service settings are restored.
        m_sim.reset();
        ServiceConfig::reset();
    }
    // Each page starts from a fresh state object.
    void init() { AppScope::instance().reset(); }

    // The full path a customer takes: gender, US citizenship, permanent address, an own current
    // address, purpose, then submit; each choice is checked in the request model as soon as it is
    // made, and the whole body once it is sent.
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
        // The first gender button maps to gender "0"; the second US-citizen button sets
        // isUSCitizen.
        QCOMPARE(notifier->fourPointOneRequestModel().gender, QStringLiteral("0"));
        QQuickItem* us = scene.find("usCitizenRow");
        scene.tap(scene.find("checkedButton1", us), "stepFourPointOneScroll");
        QVERIFY(notifier->fourPointOneRequestModel().isUSCitizen);

        // The permanent address: a new province, then its district and ward.
        QQuickItem* permanent = scene.find("permanentPicker");
        pickInList(scene, scene.find("provinceBox", permanent), "ho chi");
        // A newly picked province resets the district box to its "Chọn ..." placeholder and clears
        // the ward code, so a district or ward of another province cannot be carried along.
        QCOMPARE(scene.find("districtBox", permanent)->property("text").toString(),
                 QStringLiteral("Chọn ..."));
        QVERIFY(notifier->fourPointOneRequestModel().residentialWardCode.isEmpty());
        pickInList(scene, scene.find("districtBox", permanent), {});
        pickInList(scene, scene.find("wardBox", permanent), "da kao");
        // The ward found by "da kao" is stored under code "26734" and its name is drawn inside the
        // permanent picker.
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

        // The dropdown draws its entries under the window's content item rather than under
        // purposeDropDown, so they are looked up there.
        scene.tap(scene.find("dropDown", scene.find("purposeDropDown")), "stepFourPointOneScroll");
        QQuickItem* overlay = scene.window()->contentItem();
        QTRY_VERIFY(scene.find("dropDownEntry4", overlay));
        scene.tap(scene.find("dropDownEntry4", overlay));
        // Entry 4 becomes selectedUsesIndex 4 and is sent as "CASH_FLOW", as the body check below
        // shows.
        QTRY_COMPARE(notifier->selectedUsesIndex(), 4);

        scene.tap(scene.find("submitButton"), "stepFourPointOneScroll");
        // A successful submit pushes step 4.2 on top.
        QTRY_COMPARE(scene.navigator().topPage()->component(),
                     flowPageUrl(FlowPage::StepFourPointTwo));
        const QJsonObject body = lastSubmit();
        QCOMPARE(body.value("gender").toString(), QStringLiteral("0"));
        QCOMPARE(body.value("isUSCitizen").toBool(), true);
        // The codes follow the picks: "79" from the "ho chi" search and "04" from "cao bang"; the
        // ward is sent by name as well as by code.
        QCOMPARE(body.value("residentialProvinceCode").toString(), QStringLiteral("79"));
        QCOMPARE(body.value("residentialWard").toString(), QStringLiteral("Phường Đa Kao"));
        QCOMPARE(body.value("currentProvinceCode").toString(), QStringLiteral("04"));
        QCOMPARE(body.value("currentWardCode").toString(), QStringLiteral("01273"));
        QCOMPARE(body.value("currentAddress").toString(), QStringLiteral("5 Hien"));
        QCOMPARE(body.value("uses").toString(), QStringLiteral("CASH_FLOW"));
        // Any warning the scene recorded fails the test and is printed as the failure message.
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // The current address closes without a trace: unticked and ticked again, the next section
    // stands where it stood.
    void currentAddressLeavesNoBand() {
        test::QmlScene scene;
        QVERIFY(scene.start());
        // Drops scripts left by earlier tests so the lead loads normally.
        m_sim->clearScripts();
        AppData::instance().setValue(
            "JWT", m_sim->createLead({"0912000003", "012345678903", "3-3", "NORMAL", "LEAD-01"}));
        openFlowPage(scene.navigator(), FlowPage::StepFourPointOne);
        auto* notifier = AppScope::instance().get<EKycStepFourNotifier>();
        QTRY_VERIFY(notifier->isFourPointOneLoaded());
        QTRY_VERIFY(scene.find("permanentPicker"));
        QVERIFY(!scene.find("currentPicker"));
        // Measures the y of the "III. Thông tin giao dịch" title relative to the useCurrentTap
        // box; -1 when either is missing, which the before > 0 check rejects.
        const auto sectionTop = [&] {
            scene.find("useCurrentTap"); // lays the page out
            QQuickItem* title = scene.texts("III. Thông tin giao dịch").value(0);
            QQuickItem* box = scene.find("useCurrentTap");
            return title && box ? title->mapToItem(box, QPointF()).y() : -1.0;
        };
        const qreal before = sectionTop();
        QVERIFY(before > 0);
        scene.tap(scene.find("useCurrentTap"), "stepFourPointOneScroll");
        QTRY_VERIFY(scene.find("currentPicker"));
        // An open picker pushes the section down by more than 100 px; after closing, the position
        // must equal the first measure exactly, so no leftover gap is tolerated.
        QTRY_VERIFY(sectionTop() > before + 100);
        scene.tap(scene.find("useCurrentTap"), "stepFourPointOneScroll");
        QTRY_VERIFY(!scene.find("currentPicker"));
        QTRY_COMPARE(sectionTop(), before);
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // A page opened again (step 4.2's back arrow puts a new one in place) draws what the first
    // one left until its lead record comes; then the lead presets what the customer has not
    // chosen on the new page, and every box shows what is sent, the pickers' too.
    void pageOpenedAgainShowsWhatIsSent_data() {
        // One row leaves the second page untouched while its lead is held; the other picks a
        // province on it before the lead arrives.
        QTest::addColumn<bool>("pickWhileHeld");
        QTest::newRow("untouched") << false;
        QTest::newRow("province picked while the lead is held") << true;
    }
    void pageOpenedAgainShowsWhatIsSent() {
        QFETCH(bool, pickWhileHeld);
        test::QmlScene scene;
        QVERIFY(scene.start());
        m_sim->clearScripts();
        // Each row uses its own lead numbers so the two rows never share a lead.
        AppData::instance().setValue(
            "JWT", m_sim->createLead({pickWhileHeld ? "0912000005" : "0912000004",
                                      pickWhileHeld ? "012345678905" : "012345678904", "3-3",
                                      "NORMAL", "LEAD-01"}));
        NavigatorEntry* first = openFlowPage(scene.navigator(), FlowPage::StepFourPointOne);
        auto* notifier = AppScope::instance().get<EKycStepFourNotifier>();
        QTRY_VERIFY(notifier->isFourPointOneLoaded());
        QTRY_VERIFY(scene.find("permanentPicker"));
        // The first page: another gender and another permanent province, not submitted.
        scene.tap(scene.find("checkedButton0", scene.find("genderRow")), "stepFourPointOneScroll");
        pickInList(scene, scene.find("provinceBox", scene.find("permanentPicker")), "ho chi");
        QCOMPARE(notifier->fourPointOneRequestModel().residentialProvinceCode, QStringLiteral("79"));

        // The next get-lead is held until releaseHeld, so the second page is drawn from what the
        // first page left.
        sim::ScriptedReply held;
        held.hold = true;
        m_sim->script("user-api/lead-auth/private/api/get-lead", held);
        // The fourth argument passes the first page's entry, the way the test's comment describes
        // step 4.2's back arrow putting a new page in its place.
        openFlowPage(scene.navigator(), FlowPage::StepFourPointOne, {}, first);
        // A held count of 1 confirms the get-lead request is parked in the simulator.
        QTRY_COMPARE(m_sim->heldCount(), 1);
        QTRY_VERIFY(scene.find("permanentPicker"));
        QTRY_VERIFY(!scene.find("loadingOverlay"));
        if (pickWhileHeld) {
            QQuickItem* permanent = scene.find("permanentPicker");
            // Cao Bang's district and ward lists hold one item each here, hence the empty
            // searches.
            pickInList(scene, scene.find("provinceBox", permanent), "cao bang");
            pickInList(scene, scene.find("districtBox", permanent), {});
            pickInList(scene, scene.find("wardBox", permanent), {});
        }
        m_sim->releaseHeld();
        // Up to 20 s for the lead's gender "1" to replace the "0" chosen on the first page, which
        // the customer did not choose on the new page.
        QTRY_COMPARE_WITH_TIMEOUT(notifier->fourPointOneRequestModel().gender,
                                  QStringLiteral("1"), 20000);

        // The page draws the lead's values once it has been told of them.
        const FourPointOneRequestModel& request = notifier->fourPointOneRequestModel();
        QTRY_VERIFY(scene.find("checkedButton1", scene.find("genderRow"))
                        ->property("isChecked")
                        .toBool());
        // Untouched, the lead's province "01" replaces the first page's "79"; picked while held,
        // the customer's "04" stays. The request and the notifier's lead model must agree either
        // way.
        const QString province = pickWhileHeld ? "04" : "01";
        QCOMPARE(request.residentialProvinceCode, province);
        QCOMPARE(notifier->leadInfoResponseModel41().data.residentialProvinceCode, province);
        // The province box draws the name held in the request, so what is shown matches what is
        // sent.
        QTRY_COMPARE(scene.find("provinceBox", scene.find("permanentPicker"))
                         ->property("text")
                         .toString(),
                     request.residentialProvince);
        scene.tap(scene.find("submitButton"), "stepFourPointOneScroll");
        QTRY_COMPARE(scene.navigator().topPage()->component(),
                     flowPageUrl(FlowPage::StepFourPointTwo));
        // The submitted body carries the same province and the lead's gender.
        QCOMPARE(lastSubmit().value("residentialProvinceCode").toString(), province);
        QCOMPARE(lastSubmit().value("gender").toString(), QStringLiteral("1"));
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // A choice made while the lead record has failed stays made through "Thử lại": the page
    // shows it, the request holds it, and the lead's presets fill only the rest.
    void choicesMadeWhileTheLeadFailedStay_data() {
        // Each row makes one choice before retry; the other presets must still come from the lead.
        QTest::addColumn<QString>("choice");
        QTest::newRow("gender") << "gender";
        QTest::newRow("United States") << "usCitizen";
        QTest::newRow("purpose") << "purpose";
        QTest::newRow("own current address") << "currentAddress";
    }
    void choicesMadeWhileTheLeadFailedStay() {
        QFETCH(QString, choice);
        test::QmlScene scene;
        QVERIFY(scene.start());
        m_sim->clearScripts();
        // The failed reply is scripted before the patched one on the same path: the test expects
        // the first load to fail with a retry button and the retry to bring the lead with the
        // current-address fields below set.
        sim::ScriptedReply failed;
        failed.httpStatus = 500;
        m_sim->script("user-api/lead-auth/private/api/get-lead", failed);
        // The lead holds a current address of its own, which the page shows when it is opened.
        sim::ScriptedReply lead;
        lead.set = {{"/data/currentProvince", "Tỉnh Cao Bằng"},
                    {"/data/currentProvinceCode", "04"},
                    {"/data/currentDistrict", "Thành phố Cao Bằng"},
                    {"/data/currentDistrictCode", "040"},
                    {"/data/currentWard", "Phường Sông Hiến"},
                    {"/data/currentWardCode", "01273"}};
        m_sim->script("user-api/lead-auth/private/api/get-lead", lead);
        AppData::instance().setValue(
            "JWT", m_sim->createLead({"0912000002", "012345678902", "3-3", "NORMAL", "LEAD-01"}));
        openFlowPage(scene.navigator(), FlowPage::StepFourPointOne);
        auto* notifier = AppScope::instance().get<EKycStepFourNotifier>();
        // Up to 20 s for the failed load to surface the retry button.
        QTRY_VERIFY_WITH_TIMEOUT(scene.find("retryButton"), 20000);
        QTRY_VERIFY(!scene.find("loadingOverlay"));
        // The service's toast goes before the customer chooses.
        QTRY_VERIFY(!ToastHelper::isShowing());

        // False when the row or its button is not found.
        const auto checked = [&](const QString& row, int index) {
            QQuickItem* button = scene.find(QString("checkedButton%1").arg(index), scene.find(row));
            return button && button->property("isChecked").toBool();
        };
        // Each choice as the page shows it, and the request.
        const auto shown = [&] {
            const FourPointOneRequestModel& r = notifier->fourPointOneRequestModel();
            QHash<QString, QString> result;
            result["gender"] = r.gender;
            if (checked("genderRow", 0) != (r.gender == "0") ||
                checked("genderRow", 1) != (r.gender == "1"))
                result["gender"] += " (not the button shown)";
            result["isUSCitizen"] = r.isUSCitizen ? "yes" : "no";
            if (checked("usCitizenRow", 1) != r.isUSCitizen)
                result["isUSCitizen"] += " (not the button shown)";
            result["uses"] = r.uses;
            const QString purpose = scene.find("dropDownValue", scene.find("purposeDropDown"))
                                        ->property("text")
                                        .toString();
            if ((purpose == "Quản lý dòng tiền") != (r.uses == "CASH_FLOW"))
                result["uses"] += " (shown: " + purpose + ")";
            result["isUseCurAddress"] = r.isUseCurAddress ? "yes" : "no";
            // isUseCurAddress true must mean the current picker is hidden and the notifier reports
            // the permanent address as current; any mismatch is flagged.
            if (bool(scene.find("currentPicker")) == r.isUseCurAddress ||
                notifier->usePermantAddressAsCurrentAddress() != r.isUseCurAddress)
                result["isUseCurAddress"] += " (not the box shown)";
            result["currentAddress"] = r.currentAddress;
            result["currentProvinceCode"] = r.currentProvinceCode;
            if (QQuickItem* current = scene.find("currentPicker")) {
                const QString box =
                    scene.find("provinceBox", current)->property("text").toString();
                // The box must show "Chọn ..." when no province code is held, and otherwise the
                // held province name.
                if (box != (r.currentProvinceCode.isEmpty() ? "Chọn ..." : r.currentProvince))
                    result["currentProvinceCode"] += " (shown: " + box + ")";
            }
            return result;
        };
        // The lead's presets.
        QHash<QString, QString> expected{{"gender", "1"},
                                         {"isUSCitizen", "no"},
                                         {"uses", "OTHER"},
                                         {"isUseCurAddress", "yes"},
                                         {"currentAddress", ""},
                                         {"currentProvinceCode", "04"}};
        // Each row changes one preset before retry and overrides just that expectation.
        if (choice == "gender") {
            scene.tap(scene.find("checkedButton0", scene.find("genderRow")),
                      "stepFourPointOneScroll");
            expected["gender"] = "0";
        } else if (choice == "usCitizen") {
            scene.tap(scene.find("checkedButton1", scene.find("usCitizenRow")),
                      "stepFourPointOneScroll");
            expected["isUSCitizen"] = "yes";
        } else if (choice == "purpose") {
            scene.tap(scene.find("dropDown", scene.find("purposeDropDown")),
                      "stepFourPointOneScroll");
            QQuickItem* overlay = scene.window()->contentItem();
            QTRY_VERIFY(scene.find("dropDownEntry4", overlay));
            scene.tap(scene.find("dropDownEntry4", overlay));
            // The entries must close before retry is tapped.
            QTRY_VERIFY(!scene.find("dropDownEntry4", overlay));
            expected["uses"] = "CASH_FLOW";
        } else if (choice == "currentAddress") {
            scene.tap(scene.find("useCurrentTap"), "stepFourPointOneScroll");
            QTRY_VERIFY(scene.find("currentPicker"));
            scene.tap(scene.find("addressField", scene.find("currentPicker")),
                      "stepFourPointOneScroll");
            scene.type("5 Hien");
            // Choosing an own current address flips isUseCurAddress and adds the typed street.
            expected["isUseCurAddress"] = "no";
            expected["currentAddress"] = "5 Hien";
        }

        scene.tap(scene.find("retryButton"), "stepFourPointOneScroll");
        QTRY_VERIFY_WITH_TIMEOUT(notifier->isFourPointOneLoaded(), 20000);
        QTRY_VERIFY(scene.find("permanentPicker"));
        // Each key is retried, since the presets may still be landing when the first comparison
        // runs.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QTRY_COMPARE(shown().value(it.key()), it.value());
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // While the submit is on its way, the page takes nothing: the submit carries what was shown
    // when it was sent and step 4.2 opens with it, so a choice or a keystroke taken meanwhile
    // would be dropped unseen. The back arrow still leaves the page. A finger that taps while a
    // thumb rests on the screen's edge is refused, or leaves, alike.
    void nothingTakenWhileSubmitting_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("thumb");
        // Rows marked thumb tap with a second touch resting on the scroll view's edge.
        QTest::newRow("gender") << "gender" << false;
        QTest::newRow("gender, finger beside a resting thumb") << "gender" << true;
        QTest::newRow("United States") << "usCitizen" << false;
        QTest::newRow("own current address") << "currentAddress" << false;
        QTest::newRow("permanent province list") << "province" << false;
        QTest::newRow("purpose list") << "purpose" << false;
        QTest::newRow("purpose list, finger beside a resting thumb") << "purpose" << true;
        QTest::newRow("street focused before the submit") << "street" << false;
        QTest::newRow("back arrow") << "back" << false;
        QTest::newRow("back arrow, finger beside a resting thumb") << "back" << true;
    }
    void nothingTakenWhileSubmitting() {
        QFETCH(QString, action);
        QFETCH(bool, thumb);
        test::QmlScene scene;
        QVERIFY(scene.start());
        m_sim->clearScripts();
        NavigatorEntry* page = openForNewLead(scene);
        QVERIFY(page);
        auto* notifier = AppScope::instance().get<EKycStepFourNotifier>();
        QQuickItem* street = scene.find("addressField", scene.find("permanentPicker"));
        // The street row focuses the field before the submit so that keystrokes could still reach
        // it during the submit.
        if (action == "street") {
            // The button keeps the focus: the keyboard stays open through the tap.
            scene.tap(street, "stepFourPointOneScroll");
            // Focus may sit on an inner item whose parent is the field, hence the second check.
            QTRY_VERIFY(street->hasActiveFocus() ||
                        scene.window()->activeFocusItem()->parentItem() == street);
        }

        // Frees any request still held from an earlier test before the submit itself is held.
        m_sim->releaseHeld();
        sim::ScriptedReply held;
        held.hold = true;
        // Holds the submit so the page stays in its submitting state until released.
        m_sim->script("user-api/lead-auth/private/api/additional/information", held);
        // A snapshot of the request, which buttons are drawn checked, same or own address, whether
        // the current picker shows, the province code, uses, the lead's residential address and
        // the street text; comparing two snapshots shows whether anything was taken.
        const auto state = [&] {
            const FourPointOneRequestModel& r = notifier->fourPointOneRequestModel();
            // Nothing shown when a page covers this one.
            const auto checked = [&](const char* row, int index) {
                QQuickItem* shown = scene.find(row);
                QQuickItem* button =
                    shown ? scene.find(QString("checkedButton%1").arg(index), shown) : nullptr;
                return button && button->property("isChecked").toBool();
            };
            // The first entry is the request's gender, which the final check compares against the
            // body.
            return QStringList{r.gender,
                               checked("genderRow", 0) ? "Nam shown" : "",
                               checked("genderRow", 1) ? "Nữ shown" : "",
                               r.isUSCitizen ? "US" : "not US",
                               checked("usCitizenRow", 1) ? "Có shown" : "",
                               notifier->usePermantAddressAsCurrentAddress() ? "same" : "own",
                               scene.find("currentPicker") ? "current shown" : "",
                               r.residentialProvinceCode,
                               r.uses,
                               notifier->leadInfoResponseModel41().data.residentialAddress,
                               street->property("text").toString()};
        };
        const QStringList before = state();
        scene.tap(scene.find("submitButton"), "stepFourPointOneScroll");
        QTRY_COMPARE(m_sim->heldCount(), 1);
        QVERIFY(notifier->isLoading());

        QQuickItem* overlay = scene.window()->contentItem();
        // The mouse, or a finger beside a thumb resting on the scroll view's edge.
        const auto press = [&](QQuickItem* target) {
            if (!thumb)
                return scene.tap(target, "stepFourPointOneScroll");
            QVERIFY(target);
            QTRY_VERIFY(scene.root()->property("settled").toBool());
            QQuickItem* scroller = scene.find("stepFourPointOneScroll");
            const QRectF view =
                scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
            scene.fingerTap(scene.reveal(target, "stepFourPointOneScroll"),
                            QPointF(view.left() + 2, view.center().y()));
        };
        if (action == "gender") {
            press(scene.find("checkedButton0", scene.find("genderRow")));
        } else if (action == "usCitizen") {
            scene.tap(scene.find("checkedButton1", scene.find("usCitizenRow")),
                      "stepFourPointOneScroll");
        } else if (action == "currentAddress") {
            scene.tap(scene.find("useCurrentTap"), "stepFourPointOneScroll");
        } else if (action == "province") {
            scene.tap(scene.find("provinceBox", scene.find("permanentPicker")),
                      "stepFourPointOneScroll");
        } else if (action == "purpose") {
            press(scene.find("dropDown", scene.find("purposeDropDown")));
        } else if (action == "street") {
            // Types into the field that kept focus from before the submit, taps it again and types
            // more; the snapshot later must show neither "9" nor "8".
            scene.type("9");
            scene.tap(street, "stepFourPointOneScroll");
            scene.type("8");
        } else if (action == "back") {
            press(scene.find("backButton", scene.find("stepIndicator")));
            QTRY_VERIFY(scene.navigator().topPage() != page);
            QTRY_VERIFY(scene.navigator().topPage()->component() !=
                        flowPageUrl(FlowPage::StepFourPointOne));
            m_sim->releaseHeld();
            QVERIFY(scene.answersTaken());
            QVERIFY(scene.navigator().topPage()->component() !=
                    flowPageUrl(FlowPage::StepFourPointTwo));
            QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
            return;
        }
        // Nothing may have changed, no list or dropdown may have opened, and the page must still
        // be on top.
        QVERIFY(scene.drawn());
        QCOMPARE(state(), before);
        QVERIFY(!scene.find("searchableListPage"));
        QVERIFY(!scene.find("dropDownEntry0", overlay));
        QCOMPARE(scene.navigator().topPage(), page);
        // The spinner keeps showing what runs.
        QVERIFY(scene.find("buttonSpinner", scene.find("submitButton")));

        // Once released, the submit goes through and its body carries the gender held when it was
        // sent.
        m_sim->releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(scene.navigator().topPage()->component(),
                                  flowPageUrl(FlowPage::StepFourPointTwo), 20000);
        QCOMPARE(lastSubmit().value("gender").toString(), before[0]);
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // A submit on its way leaves the page free to scroll by finger: scrolled down to
    // "Tiếp tục", the customer drags back up to the step indicator and leaves by its arrow; a
    // tap on the way is still not taken.
    void scrollsByFingerAndLeavesWhileSubmitting_data() { test::addPhoneScreens(); }
    void scrollsByFingerAndLeavesWhileSubmitting() {
        QFETCH(QSize, screen);
        test::QmlScene scene;
        QVERIFY(scene.start(screen));
        m_sim->clearScripts();
        // Frees any held request left by earlier tests so the lead loads.
        m_sim->releaseHeld();
        NavigatorEntry* page = openForNewLead(scene);
        QVERIFY(page);
        auto* notifier = AppScope::instance().get<EKycStepFourNotifier>();
        scene.tap(scene.find("checkedButton0", scene.find("genderRow")), "stepFourPointOneScroll");
        const QString gender = notifier->fourPointOneRequestModel().gender;

        sim::ScriptedReply held;
        held.hold = true;
        m_sim->script("user-api/lead-auth/private/api/additional/information", held);
        scene.tap(scene.find("submitButton"), "stepFourPointOneScroll");
        QTRY_COMPARE(m_sim->heldCount(), 1);
        QVERIFY(notifier->isLoading());
        // Submitting scrolled the view down, so the drag below has distance to cover back to the
        // top.
        QVERIFY(scene.find("stepFourPointOneScroll")->property("contentY").toReal() > 0);

        // dragToStart reports whether the finger drag reached the top.
        QVERIFY(scene.dragToStart("stepFourPointOneScroll"));
        // Tapped without naming the scroll view; the gender must stay as it was when submitted.
        scene.tap(scene.find("checkedButton1", scene.find("genderRow")));
        QCOMPARE(notifier->fourPointOneRequestModel().gender, gender);
        scene.tap(scene.find("backButton", scene.find("stepIndicator")));
        // Leaving removes the page from the navigator; the released submit must then not open step
        // 4.2.
        QTRY_VERIFY(!scene.navigator().contains(page));
        m_sim->releaseHeld();
        QVERIFY(scene.answersTaken());
        QVERIFY(scene.navigator().topPage()->component() !=
                flowPageUrl(FlowPage::StepFourPointTwo));
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestStepFourPointOnePage)
#include "tst_step_four_point_one_page.moc"
