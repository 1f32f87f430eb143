/*
 * Drives step 4.2 through the module's full QML scene, tapping and typing like a customer, against
 * the service simulator. The helpers share the fixture and a lead counter. open() makes a fresh
 * lead and opens the page. openLoaded() waits for the loads and types the e-mail. pick() chooses
 * one entry in a searchable list. submitHeld() makes the simulator hold the submit's reply until
 * releaseHeld(). Tests then read the stored stepFourSubmit bodies, the notifier's request model
 * and the page's items. They cover address cascades, loads arriving during typing, failed loads
 * and "Thử lại", and pages that must accept no input while a submit is held.
 */
#include "../apis/service_fixture.h"
#include "helpers/app_data.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "main/ekyc_module.h"
#include "main/flow_pages.h"
#include "qml_scene.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/ekyc_step_four_point_two_store.h"
#include "test_module.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QtTest>

using namespace ekyc;

// Step 4.2 drawn by the module's root against the simulator: its address and branch pickers
// driven by taps and typing, up to the request the service receives.
class TestStepFourPointTwoPage : public QObject {
    Q_OBJECT

    test::ServiceFixture m_fixture;
    // Makes each lead's phone and identity number unique across the run. The first lead gets
    // "0912000201" and "012345678201"; the second ends in 02.
    int m_leads = 0;

    // Looked up each time, because init() resets AppScope and replaces the notifier.
    static EKycStepFourNotifier* notifier() {
        return AppScope::instance().get<EKycStepFourNotifier>();
    }

    // Counts every stepFourSubmit the simulator has recorded. Tests compare this count before and
    // after a tap to tell whether a submit was sent.
    int submitsReceived() {
        int count = 0;
        for (const auto& request : m_fixture.sim().requests())
            count += request.path.endsWith(QLatin1String("stepFourSubmit")) ? 1 : 0;
        return count;
    }

    // Searches the recorded requests from newest to oldest. It returns an empty object when no
    // submit exists, so any field check on the result then fails.
    QJsonObject lastSubmit() {
        for (qsizetype i = m_fixture.sim().requests().size() - 1; i >= 0; --i) {
            if (m_fixture.sim().requests()[i].path.endsWith(QLatin1String("stepFourSubmit")))
                return QJsonDocument::fromJson(m_fixture.sim().requests()[i].body).object();
        }
        return {};
    }

    // Step 4.2 of a fresh lead, opened; its loads start.
    void open(test::QmlScene& scene) {
        // The card pictures come from the simulator too.
        EKycModule::prepareEngine(qmlEngine(scene.root()));
        // Last step "4-1" makes step 4.2 the lead's next page.
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {QStringLiteral("09120002%1").arg(++m_leads, 2, 10, QChar('0')),
                        QStringLiteral("0123456782%1").arg(m_leads, 2, 10, QChar('0')), "4-1",
                        "NORMAL", "LEAD-01"}));
        openFlowPage(scene.navigator(), FlowPage::StepFourPointTwo);
    }

    // Step 4.2 of a fresh lead, loaded, with the e-mail typed.
    void openLoaded(test::QmlScene& scene) {
        open(scene);
        // A loaded page with at least one card product. The branch picker then appears, and the
        // typed e-mail lets validation pass.
        QTRY_VERIFY_WITH_TIMEOUT(
            notifier()->isFourPointTwoLoaded() && !notifier()->cards().isEmpty(), 20000);
        QTRY_VERIFY(scene.find("transactionBranchPicker"));
        scene.tap(scene.find("emailField"), "stepFourPointTwoScroll");
        scene.type("an.nguyen@mail.vn");
    }

    // Opens the list of a box and taps the first item the search lets through.
    static void pick(test::QmlScene& scene, const QString& box, const QString& search) {
        scene.tap(scene.find(box), "stepFourPointTwoScroll");
        QTRY_VERIFY(scene.find("searchableListPage"));
        // The list is searched once it has opened, as a customer would.
        QTRY_VERIFY(scene.root()->property("settled").toBool());
        if (!search.isEmpty()) {
            scene.tap(scene.find("searchField"));
            scene.type(search);
        }
        QTRY_VERIFY(scene.find("searchableItem0"));
        // Exactly one entry must remain. With an empty search, the list itself must hold only one
        // entry, so callers depend on the simulator's data.
        QVERIFY2(!scene.find("searchableItem1"), qPrintable(box + ": the search left several"));
        scene.tap(scene.find("searchableItem0"));
        // Waits for the list to close, so the next tap lands on the page again.
        QTRY_VERIFY(!scene.find("searchableListPage"));
    }

    // Returns the toast messages in the order the navigator holds them.
    static QStringList toasts(test::QmlScene& scene) {
        QStringList messages;
        for (const NavigatorEntry* entry : scene.navigator().entries())
            if (entry->kind() == NavigatorEntry::Toast)
                messages.append(entry->properties().value("message").toString());
        return messages;
    }

    static QString boxText(test::QmlScene& scene, const QString& box) {
        QQuickItem* item = scene.find(box);
        // Empty when the box is not currently drawn.
        return item ? item->property("text").toString() : QString();
    }

    // With the card taken: no virtual card, the security answer typed, the card delivered at a
    // branch of Hồ Chí Minh; the page is then ready to submit.
    static void finishCardAtBranch(test::QmlScene& scene) {
        scene.tap(scene.find("virtualCard_1"), "stepFourPointTwoScroll");
        scene.tap(scene.find("answerField"), "stepFourPointTwoScroll");
        scene.type("Lan");
        scene.tap(scene.find("delivery_1"), "stepFourPointTwoScroll");
        // Choosing branch delivery replaces the home address picker with the delivery branch
        // picker, which appears asynchronously.
        QTRY_VERIFY(scene.find("deliveryBranchPicker"));
        pick(scene, "deliveryBranchProvinceBox", "ho chi");
        pick(scene, "deliveryBranchBox", {});
    }

    // Taps "Tiếp tục" while the service holds the submit's answer, until the call is on its way.
    void submitHeld(test::QmlScene& scene) {
        // Releases any reply still held from earlier steps, so that the held count below counts
        // only this submit.
        m_fixture.sim().releaseHeld();
        sim::ScriptedReply held;
        held.hold = true;
        m_fixture.sim().script("user-api/lead-auth/private/api/stepFourSubmit", held);
        scene.tap(scene.find("continueButton"), "stepFourPointTwoScroll");
        // A held count of one means the submit has reached the simulator and is waiting.
        QTRY_COMPARE(m_fixture.sim().heldCount(), 1);
    }

    // The page is left while its submit runs; the late answer then opens nothing.
    void verifyLeftWhileSubmitting(test::QmlScene& scene, NavigatorEntry* page) {
        QTRY_VERIFY(!scene.navigator().contains(page));
        // The reply is released only after the page has gone. The top page must then not be the
        // confirmation, so the late answer is ignored.
        m_fixture.sim().releaseHeld();
        QVERIFY(scene.answersTaken());
        QVERIFY(!scene.navigator().topPage()->component().endsWith("EKycStepFourConfirm.qml"));
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

private slots:
    void initTestCase() { m_fixture.start(); }
    void cleanupTestCase() { m_fixture.stop(); }
    void init() {
        AppScope::instance().reset();
        // The simulator may have been told to distrust the client in an earlier test; each test
        // trusts it again.
        m_fixture.trust();
    }

    void homeAddressAndBranchReachTheService() {
        test::QmlScene scene;
        QVERIFY(scene.start());
        openLoaded(scene);

        // Taking the card shows the home delivery picker, so home delivery is the starting choice.
        scene.tap(scene.find("openCard_0"), "stepFourPointTwoScroll");
        QTRY_VERIFY(scene.find("homeAddressPicker"));
        scene.tap(scene.find("virtualCard_1"), "stepFourPointTwoScroll");
        scene.tap(scene.find("answerField"), "stepFourPointTwoScroll");
        scene.type("Lan");

        // A district and ward of Hà Nội, then a new province: the lower levels start again.
        pick(scene, "homeProvinceBox", "ha noi");
        pick(scene, "homeDistrictBox", "hoan kiem");
        pick(scene, "homeWardBox", "hang bac");
        QCOMPARE(notifier()->fourPointTwoRequestModel().receiveAtHomeWardsCode, "00037");
        // Changing the province must reset the district and ward boxes to the placeholder and
        // empty their codes.
        pick(scene, "homeProvinceBox", "ho chi");
        QCOMPARE(boxText(scene, "homeDistrictBox"), "Chọn ...");
        QCOMPARE(boxText(scene, "homeWardBox"), "Chọn ...");
        QVERIFY(notifier()->fourPointTwoRequestModel().receiveAtHomeDistrictCode.isEmpty());
        QVERIFY(notifier()->fourPointTwoRequestModel().receiveAtHomeWards.isEmpty());
        // The empty search works only because the new province lists a single district here.
        pick(scene, "homeDistrictBox", {});
        pick(scene, "homeWardBox", "da kao");
        scene.tap(scene.find("homeAddressField"), "stepFourPointTwoScroll");
        scene.type("5 Le Duan");

        pick(scene, "transactionBranchProvinceBox", "ha noi");
        pick(scene, "transactionBranchDistrictBox", "hoan kiem");
        pick(scene, "transactionBranchBox", {});
        QTRY_VERIFY(!scene.texts("25 Phố Lý Thường Kiệt, Hoàn Kiếm, Hà Nội").isEmpty());
        // Every chosen name reads whole in its box.
        for (const QString box : {"homeProvinceBox", "homeDistrictBox", "homeWardBox",
                                  "transactionBranchProvinceBox", "transactionBranchDistrictBox",
                                  "transactionBranchBox"}) {
            // The box's inner text must not be elided, so each chosen name fits in full.
            QQuickItem* text = scene.find("boxText", scene.find(box));
            QVERIFY2(text && !text->property("truncated").toBool(), qPrintable(box));
        }

        scene.tap(scene.find("continueButton"), "stepFourPointTwoScroll");
        QTRY_VERIFY_WITH_TIMEOUT(
            scene.navigator().topPage()->component().endsWith("step_four/EKycStepFourConfirm.qml"),
            20000);
        // The body holds the Hồ Chí Minh home address picked second, not the Hà Nội one picked
        // first, and the Hà Nội branch.
        const QJsonObject body = lastSubmit();
        QCOMPARE(body.value("isRegisterCard").toBool(), true);
        QCOMPARE(body.value("isReceiveAtHome").toBool(), true);
        QCOMPARE(body.value("receiveAtHomeProvinceCode").toString(), "79");
        QCOMPARE(body.value("receiveAtHomeProvince").toString(), "Thành phố Hồ Chí Minh");
        QCOMPARE(body.value("receiveAtHomeDistrictCode").toString(), "760");
        QCOMPARE(body.value("receiveAtHomeDistrict").toString(), "Quận 1");
        QCOMPARE(body.value("receiveAtHomeWardsCode").toString(), "26734");
        QCOMPARE(body.value("receiveAtHomeWards").toString(), "Phường Đa Kao");
        QCOMPARE(body.value("receiveAtHomeDetail").toString(), "5 Le Duan");
        QCOMPARE(body.value("receiveCardBranchProvinceCode").toString(), "01");
        QCOMPARE(body.value("receiveCardBranchProvince").toString(), "Thành phố Hà Nội");
        QCOMPARE(body.value("receiveCardBranchDistrictCode").toString(), "002");
        QCOMPARE(body.value("receiveCardBranchDistrict").toString(), "Quận Hoàn Kiếm");
        QCOMPARE(body.value("receiveCardBranchCode").toString(), "VN0010002");
        QCOMPARE(body.value("receiveCardBranchName").toString(), "Chi nhánh Hoàn Kiếm");
        QCOMPARE(body.value("receiveCardBranchAddress").toString(),
                 "25 Phố Lý Thường Kiệt, Hoàn Kiếm, Hà Nội");
        QCOMPARE(body.value("emailRegisterQel").toString(), "an.nguyen@mail.vn");
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // The customer types into a field while the lead record or the card products are still on
    // their way; their arrival rebuilds the page, which must neither take the field's focus
    // (the next keystrokes would go nowhere) nor put back an older text, and the request sent
    // holds what was typed.
    void typingWhileALoadArrives_data() {
        QTest::addColumn<QString>("heldPath");
        QTest::addColumn<QString>("field");
        QTest::newRow("card products, e-mail") << "user-api/lead-auth/private/api/cardInfo"
                                               << "emailField";
        QTest::newRow("card products, user name") << "user-api/lead-auth/private/api/cardInfo"
                                                  << "userNameField";
        QTest::newRow("lead record, e-mail") << "user-api/lead-auth/private/api/leadInfo"
                                             << "emailField";
        QTest::newRow("lead record, e-mail not typed in")
            << "user-api/lead-auth/private/api/leadInfo"
            << "emailField";
    }
    void typingWhileALoadArrives() {
        QFETCH(QString, heldPath);
        QFETCH(QString, field);
        test::QmlScene scene;
        QVERIFY(scene.start());
        const QString leadPath = "user-api/lead-auth/private/api/leadInfo";
        // A lead whose user name the customer may change.
        // The customer focuses the field and types nothing: the lead's value stays.
        const bool typing = !QString(QTest::currentDataTag()).endsWith("not typed in");
        sim::ScriptedReply lead;
        // The lead lets the user name be changed and leaves it empty. Its e-mail is empty when the
        // customer types, and preset when nothing is typed.
        lead.set = {{"/data/isDAXUserNamelExist", true},
                    {"/data/userNameRegisterQel", ""},
                    {"/data/email", typing ? "" : "lead@talvik.vn"}};
        // Holds the lead reply for the lead rows; otherwise the lead answers at once and the card
        // products are held below.
        lead.hold = heldPath == leadPath;
        m_fixture.sim().script(leadPath, lead);
        if (heldPath != leadPath) {
            sim::ScriptedReply held;
            held.hold = true;
            m_fixture.sim().script(heldPath, held);
        }
        open(scene);
        // Exactly one load is left waiting, so the typing happens before it arrives.
        QTRY_COMPARE(m_fixture.sim().heldCount(), 1);

        QQuickItem* input = nullptr;
        // The assignment inside the retried condition keeps looking until the field's inner input
        // exists.
        QTRY_VERIFY((input = scene.find("input", scene.find(field))));
        // When only the card products are held, the lead has loaded and the field can be tapped.
        // When the lead is held, the loading overlay blocks taps, so focus is forced instead.
        if (notifier()->isFourPointTwoLoaded()) {
            QTRY_VERIFY(input->isEnabled());
            scene.tap(input, "stepFourPointTwoScroll");
        } else {
            // Under the loading overlay only a field that kept its focus takes keys.
            input->forceActiveFocus();
        }
        QVERIFY(input->hasActiveFocus());
        if (typing)
            scene.type("an.ng");
        m_fixture.sim().releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(
            notifier()->isFourPointTwoLoaded() && !notifier()->cards().isEmpty(), 20000);
        // The referral lookup that follows the load notifies as well.
        QVERIFY(scene.answersTaken());
        QVERIFY(scene.drawn());
        QVERIFY2(input->hasActiveFocus(), "the field lost the focus");
        const auto typed = [&] {
            const auto& request = notifier()->fourPointTwoRequestModel();
            return field == "emailField" ? request.email : request.userNameRegisterQel;
        };
        // Nothing was typed, so the lead's preset e-mail must reach both the request and the
        // field.
        if (!typing) {
            QCOMPARE(typed(), "lead@talvik.vn");
            QCOMPARE(input->property("text").toString(), "lead@talvik.vn");
            QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
            return;
        }
        // A lead that arrived meanwhile replaced the request: it holds the typed text again.
        QCOMPARE(typed(), "an.ng");
        // Further keys must land after "an.ng". Together they give "an.nguyen2", which shows the
        // focus and the text survived the rebuild.
        scene.type("uyen2");
        QCOMPARE(input->property("text").toString(), "an.nguyen2");
        QCOMPARE(typed(), "an.nguyen2");
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // A choice made on the page while the lead record has failed stays made through "Thử lại";
    // what the customer did not choose takes the lead's presets. Before and after the retry the
    // page shows what the request holds. The branch is offered once the lead has come: it is
    // picked while the card products have failed.
    void choicesMadeWhileTheLeadFailedStay_data() {
        QTest::addColumn<QString>("choice");
        QTest::newRow("card tile") << "cardTile";
        QTest::newRow("security question") << "question";
        QTest::newRow("physical card") << "openCard";
        QTest::newRow("virtual card") << "virtualCard";
        QTest::newRow("delivery place") << "delivery";
        QTest::newRow("referral code") << "referral";
        QTest::newRow("branch") << "branch";
    }
    void choicesMadeWhileTheLeadFailedStay() {
        QFETCH(QString, choice);
        test::QmlScene scene;
        QVERIFY(scene.start());
        // Clears scripts left by earlier tests so that only this test's replies apply.
        m_fixture.sim().clearScripts();
        const QString leadPath = "user-api/lead-auth/private/api/leadInfo";
        // Only the branch row fails the card products instead of the lead, because the branch
        // picker is offered only once the lead has arrived.
        const bool cardsFail = choice == "branch";
        sim::ScriptedReply failed;
        failed.httpStatus = 500;
        m_fixture.sim().script(cardsFail ? "user-api/lead-auth/private/api/cardInfo" : leadPath,
                               failed);
        // The presets the lead is expected to bring on "Thử lại". For every row but the branch,
        // the failed reply scripted above for this path must be given first.
        sim::ScriptedReply lead;
        lead.set = {{"/data/isRegisterCard", true},  {"/data/isRegisterCardVirtual", false},
                    {"/data/isReceiveAtHome", true}, {"/data/cardRegister", "DEBIT_CLASSIC"},
                    {"/data/secretQuestion", "SQM"}, {"/data/daoCode", "1234"}};
        m_fixture.sim().script(leadPath, lead);
        open(scene);
        // The retry button shows that a load has failed.
        QTRY_VERIFY_WITH_TIMEOUT(scene.find("retryButton"), 20000);
        if (!cardsFail)
            QTRY_VERIFY(scene.find("cardTile_1"));
        // The service's toast goes before the customer chooses.
        QTRY_VERIFY(!ToastHelper::isShowing());

        // What each choice shows on the page and leaves in the request, by field.
        using Shown = QHash<QString, QString>;
        // Reports each field's value in the request. A marker is appended when the page shows
        // something different, so a single comparison catches both a wrong value and a page that
        // disagrees with the request.
        const auto shown = [&] {
            const FourPointTwoRequestModel& r = notifier()->fourPointTwoRequestModel();
            const auto yesNo = [](std::optional<bool> v) {
                return v ? QString(*v ? "yes" : "no") : QString("none");
            };
            const auto checked = [&](const QString& name) {
                QQuickItem* button = scene.find(name);
                return button && button->property("isChecked").toBool();
            };
            const auto radio = [&](int tile) {
                QQuickItem* item =
                    scene.find("cardRadio", scene.find(QString("cardTile_%1").arg(tile)));
                return item && item->property("source").toString().contains("radio_active");
            };
            // A part the page does not show (no card taken) is not compared.
            Shown result;
            result["cardRegister"] = r.cardRegister;
            // Tiles are compared only when drawn. Tile 0 stands for DEBIT_CLASSIC and tile 1 for
            // DEBIT_PLATINUM, and the selected tile's radio image contains "radio_active".
            if (scene.find("cardTile_1") && (radio(0) != (r.cardRegister == "DEBIT_CLASSIC") ||
                                             radio(1) != (r.cardRegister == "DEBIT_PLATINUM")))
                result["cardRegister"] += " (not the tile shown)";
            result["secretQuestion"] = r.secretQuestion;
            if (QQuickItem* dropDown = scene.find("questionDropDown")) {
                const QString question =
                    scene.find("dropDownValue", dropDown)->property("text").toString();
                // Compares only the shown text against the SQS code, so a mismatch in either
                // direction is marked.
                if ((question == "Tên trường tiểu học của chủ thẻ") != (r.secretQuestion == "SQS"))
                    result["secretQuestion"] += " (shown: " + question + ")";
            }
            result["isRegisterCard"] = yesNo(r.isRegisterCard);
            // openCard_0 means yes and openCard_1 means no. An unset choice must leave both
            // unchecked.
            if (checked("openCard_0") != (r.isRegisterCard == true) ||
                checked("openCard_1") != (r.isRegisterCard == false))
                result["isRegisterCard"] += " (not the button shown)";
            result["isRegisterCardVirtual"] = yesNo(r.isRegisterCardVirtual);
            if (scene.find("virtualCardRow") &&
                (checked("virtualCard_0") != (r.isRegisterCardVirtual == true) ||
                 checked("virtualCard_1") != (r.isRegisterCardVirtual == false)))
                result["isRegisterCardVirtual"] += " (not the button shown)";
            result["isReceiveAtHome"] = yesNo(r.isReceiveAtHome);
            // The delivery buttons exist only when a card is taken, so they are compared only
            // then.
            if (r.isRegisterCard == true && (checked("delivery_0") != (r.isReceiveAtHome == true) ||
                                             checked("delivery_1") != (r.isReceiveAtHome == false)))
                result["isReceiveAtHome"] += " (not the button shown)";
            result["daoNumber"] = notifier()->daoNumber();
            result["receiveCardBranchCode"] = r.receiveCardBranchCode;
            // The branch box shows the placeholder exactly when no branch code is set.
            if (scene.find("transactionBranchBox") &&
                r.receiveCardBranchCode.isEmpty() !=
                    (boxText(scene, "transactionBranchBox") == "Chọn ..."))
                result["receiveCardBranchCode"] +=
                    " (shown: " + boxText(scene, "transactionBranchBox") + ")";
            return result;
        };
        // The lead's presets with no branch chosen. Each row below overrides the one field its
        // choice changes.
        Shown expected{{"cardRegister", "DEBIT_CLASSIC"}, {"secretQuestion", "SQM"},
                       {"isRegisterCard", "yes"},         {"isRegisterCardVirtual", "no"},
                       {"isReceiveAtHome", "yes"},        {"daoNumber", "1234"},
                       {"receiveCardBranchCode", ""}};

        // Drop-down entries are drawn in the window's overlay, not inside the page, so they are
        // searched from the content item.
        QQuickItem* overlay = scene.window()->contentItem();
        if (choice == "cardTile") {
            scene.tap(scene.find("cardTile_1"), "stepFourPointTwoScroll");
            expected["cardRegister"] = "DEBIT_PLATINUM";
        } else if (choice == "question") {
            scene.tap(scene.find("dropDown", scene.find("questionDropDown")),
                      "stepFourPointTwoScroll");
            QTRY_VERIFY(scene.find("dropDownEntry1", overlay));
            scene.tap(scene.find("dropDownEntry1", overlay));
            QTRY_VERIFY(!scene.find("dropDownEntry1", overlay));
            expected["secretQuestion"] = "SQS";
        } else if (choice == "openCard") {
            scene.tap(scene.find("openCard_1"), "stepFourPointTwoScroll");
            expected["isRegisterCard"] = "no";
        } else if (choice == "virtualCard") {
            scene.tap(scene.find("virtualCard_0"), "stepFourPointTwoScroll");
            expected["isRegisterCardVirtual"] = "yes";
        } else if (choice == "delivery") {
            // The delivery buttons appear only once a card is taken.
            scene.tap(scene.find("openCard_0"), "stepFourPointTwoScroll");
            QTRY_VERIFY(scene.find("delivery_1"));
            scene.tap(scene.find("delivery_1"), "stepFourPointTwoScroll");
            expected["isReceiveAtHome"] = "no";
        } else if (choice == "referral") {
            scene.tap(scene.find("input", scene.find("referralField")), "stepFourPointTwoScroll");
            scene.type("5678");
            // The customer leaves the field by tapping the page's title.
            scene.tap(scene.texts("4.2   Xác nhận dịch vụ").value(0));
            expected["daoNumber"] = "5678";
        } else if (choice == "branch") {
            QTRY_VERIFY(scene.find("transactionBranchPicker"));
            pick(scene, "transactionBranchProvinceBox", "ho chi");
            pick(scene, "transactionBranchBox", {});
            expected["receiveCardBranchCode"] = "VN0790001";
        }

        scene.tap(scene.find("retryButton"), "stepFourPointTwoScroll");
        QTRY_VERIFY_WITH_TIMEOUT(notifier()->isFourPointTwoLoaded(), 20000);
        // After the retry the page is rebuilt; a branch picker of either kind shows it has
        // finished.
        QTRY_VERIFY(scene.find("transactionBranchPicker") || scene.find("deliveryBranchPicker"));
        // Each field is retried until the rebuilt page and the request agree with the expected
        // value.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QTRY_COMPARE(shown().value(it.key()), it.value());
        QTRY_COMPARE(
            scene.find("input", scene.find("referralField"))->property("text").toString(),
            expected["daoNumber"]);
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // A page opened again (after step 4.1) starts from the lead, not from what the customer left
    // on the page before: while its lead record has failed it shows no choice and no text of
    // the earlier page, and after "Thử lại" what the lead presets.
    void pageOpenedAgainStartsFromTheLead() {
        test::QmlScene scene;
        QVERIFY(scene.start());
        m_fixture.sim().clearScripts();
        openLoaded(scene);
        // Choices made on the first page: no card, and referral code 5678.
        scene.tap(scene.find("openCard_1"), "stepFourPointTwoScroll");
        scene.tap(scene.find("input", scene.find("referralField")), "stepFourPointTwoScroll");
        scene.type("5678");
        scene.tap(scene.texts("4.2   Xác nhận dịch vụ").value(0));
        QCOMPARE(notifier()->fourPointTwoRequestModel().isRegisterCard, std::optional(false));

        sim::ScriptedReply failed;
        failed.httpStatus = 500;
        m_fixture.sim().script("user-api/lead-auth/private/api/leadInfo", failed);
        // Opens step 4.2 again, passing the current top page, while the lead record is scripted to
        // fail.
        openFlowPage(scene.navigator(), FlowPage::StepFourPointTwo, {},
                     scene.navigator().topPage());
        QTRY_VERIFY_WITH_TIMEOUT(scene.find("retryButton"), 20000);
        QTRY_VERIFY(!ToastHelper::isShowing());
        const auto checked = [&](const QString& name) {
            QQuickItem* button = scene.find(name);
            return button && button->property("isChecked").toBool();
        };
        const auto text = [&](const QString& field) {
            return scene.find("input", scene.find(field))->property("text").toString();
        };
        // Nothing from the earlier page may appear: neither card button is checked, both fields
        // are empty and the request holds no card choice.
        QVERIFY(!checked("openCard_0"));
        QVERIFY(!checked("openCard_1"));
        QCOMPARE(text("referralField"), QString());
        QCOMPARE(text("emailField"), QString());
        QVERIFY(!notifier()->fourPointTwoRequestModel().isRegisterCard.has_value());

        scene.tap(scene.find("retryButton"), "stepFourPointTwoScroll");
        QTRY_VERIFY_WITH_TIMEOUT(notifier()->isFourPointTwoLoaded(), 20000);
        QTRY_VERIFY(scene.find("transactionBranchPicker"));
        const FourPointTwoRequestModel& request = notifier()->fourPointTwoRequestModel();
        // After the retry the buttons and the referral field follow whatever the lead presets. The
        // presets must not be 5678, so the earlier page's code did not come back.
        QTRY_COMPARE(checked("openCard_0"), request.isRegisterCard == std::optional(true));
        QTRY_COMPARE(checked("openCard_1"), request.isRegisterCard == std::optional(false));
        QTRY_COMPARE(text("referralField"), notifier()->daoNumber());
        QVERIFY(notifier()->daoNumber() != QLatin1String("5678"));
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // The security question goes with a card: for an applicant who takes no card the lead's
    // question is sent as it is, and with a card the question the page shows is sent.
    void securityQuestionSentWithTheCardOnly_data() {
        QTest::addColumn<bool>("withCard");
        QTest::addColumn<QString>("sent");
        QTest::newRow("with a card") << true << "SQM";
        // Without a card the lead's empty question is sent unchanged. With a card, the page's
        // first question is shown and sent as "SQM".
        QTest::newRow("without a card") << false << "";
    }
    void securityQuestionSentWithTheCardOnly() {
        QFETCH(bool, withCard);
        QFETCH(QString, sent);
        test::QmlScene scene;
        QVERIFY(scene.start());
        m_fixture.sim().clearScripts();
        sim::ScriptedReply lead;
        // The lead sets no question, so any question sent must come from the page.
        lead.set = {{"/data/secretQuestion", ""}};
        m_fixture.sim().script("user-api/lead-auth/private/api/leadInfo", lead);
        openLoaded(scene);
        if (withCard) {
            scene.tap(scene.find("openCard_0"), "stepFourPointTwoScroll");
            QCOMPARE(scene.find("dropDownValue", scene.find("questionDropDown"))
                         ->property("text")
                         .toString(),
                     "Họ và tên mẹ chủ thẻ");
            finishCardAtBranch(scene);
        } else {
            scene.tap(scene.find("openCard_1"), "stepFourPointTwoScroll");
            pick(scene, "transactionBranchProvinceBox", "ho chi");
            pick(scene, "transactionBranchBox", {});
        }
        // Counted before the tap, so that exactly one new submit is expected.
        const int before = submitsReceived();
        scene.tap(scene.find("continueButton"), "stepFourPointTwoScroll");
        QTRY_VERIFY_WITH_TIMEOUT(submitsReceived() == before + 1, 20000);
        QCOMPARE(lastSubmit().value("secretQuestion").toString(), sent);
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // The referrer's name as the service writes it, however long: it wraps inside the page's
    // margins on every phone.
    void referrerNameWrapsInsideThePage_data() {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320") << QSize(320, 640);
        QTest::newRow("360") << QSize(360, 640);
        QTest::newRow("390") << QSize(390, 844);
        QTest::newRow("430") << QSize(430, 932);
    }
    void referrerNameWrapsInsideThePage() {
        QFETCH(QSize, screen);
        test::QmlScene scene;
        QVERIFY(scene.start(screen));
        const QString name =
            QStringLiteral("Trần Thị Bình - Phòng khách hàng cá nhân chi nhánh Hoàn Kiếm Hà Nội");
        sim::ScriptedReply referrer;
        // The long name comes back from the referral lookup that a typed referral code starts.
        referrer.set = {{"/data/name", name.toStdString()}};
        m_fixture.sim().script("user-api/lead-auth/private/api/daoInfo", referrer);
        openLoaded(scene);
        scene.tap(scene.find("referralField"), "stepFourPointTwoScroll");
        scene.type("12345");
        // Leaving the referral field starts the lookup.
        scene.tap(scene.find("emailField"), "stepFourPointTwoScroll");
        QTRY_COMPARE(boxText(scene, "daoName"), name);
        QQuickItem* shown = scene.find("daoName");
        const QRectF box = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        // The box must lie inside 16 px margins on both sides, with half a pixel allowed for
        // rounding. On a 320 px screen its right edge must be at most 304.5. The text must also
        // wrap instead of running past the item's width.
        QVERIFY2(box.left() >= 16 && box.right() <= screen.width() - 16 + 0.5 &&
                     shown->property("contentWidth").toReal() <= shown->width() + 0.5,
                 qPrintable(QStringLiteral("%1..%2").arg(box.left()).arg(box.right())));
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    void deliveryAtBranchNeedsABranch() {
        test::QmlScene scene;
        QVERIFY(scene.start());
        openLoaded(scene);

        scene.tap(scene.find("openCard_0"), "stepFourPointTwoScroll");
        scene.tap(scene.find("virtualCard_1"), "stepFourPointTwoScroll");
        scene.tap(scene.find("answerField"), "stepFourPointTwoScroll");
        scene.type("Lan");
        scene.tap(scene.find("delivery_1"), "stepFourPointTwoScroll");
        QTRY_VERIFY(scene.find("deliveryBranchPicker"));
        QVERIFY(!scene.find("homeAddressPicker"));
        QVERIFY(!scene.find("transactionBranchPicker"));

        const int before = submitsReceived();
        scene.tap(scene.find("continueButton"), "stepFourPointTwoScroll");
        // Continuing without a branch sets the error flag. The picker shows the required-field
        // message, the page stays open and no submit is sent.
        QTRY_VERIFY(notifier()->errorReceiveCardBrannchCode());
        QQuickItem* picker = scene.find("deliveryBranchPicker");
        QTRY_VERIFY(!scene.texts("Vui lòng nhập trường này", picker).isEmpty());
        QVERIFY(scene.navigator().topPage()->component().endsWith("EKycStepFourPointTwo.qml"));
        QCOMPARE(submitsReceived(), before);

        QCOMPARE(toasts(scene), QStringList{"Vui lòng kiểm tra lại thông tin đã nhập"});
        // The customer drags the toast away rather than waiting for it.
        for (NavigatorEntry* entry : scene.navigator().entries())
            if (entry->kind() == NavigatorEntry::Toast)
                scene.navigator().remove(entry);

        // A province pick alone leaves the error; the branch clears it.
        pick(scene, "deliveryBranchProvinceBox", "ho chi");
        // The error stays after the province alone is picked.
        QVERIFY(notifier()->errorReceiveCardBrannchCode());
        pick(scene, "deliveryBranchBox", {}); // every branch of the province is offered
        QTRY_VERIFY(scene.texts("Vui lòng nhập trường này", picker).isEmpty());

        scene.tap(scene.find("continueButton"), "stepFourPointTwoScroll");
        QTRY_VERIFY_WITH_TIMEOUT(submitsReceived() == before + 1, 20000);
        const QJsonObject body = lastSubmit();
        // The default of true makes a missing key fail the comparison instead of passing as false.
        QCOMPARE(body.value("isReceiveAtHome").toBool(true), false);
        QCOMPARE(body.value("receiveCardBranchCode").toString(), "VN0790001");
        QCOMPARE(body.value("receiveCardBranchProvinceCode").toString(), "79");
        // The branch delivery picker has no district level, so the district code stays empty.
        QVERIFY(body.value("receiveCardBranchDistrictCode").toString().isEmpty());
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // A pick empties the levels below it in the request, at home and at the branch.
    void pickClearsLowerLevels_data() {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("cleared");
        QTest::newRow("home province")
            << "homeProvince" << QStringList{}
            << QStringList{"receiveAtHomeDistrictCode", "receiveAtHomeDistrict",
                           "receiveAtHomeWardsCode", "receiveAtHomeWards"};
        QTest::newRow("home district")
            << "homeDistrict" << QStringList{"receiveAtHomeProvinceCode"}
            << QStringList{"receiveAtHomeWardsCode", "receiveAtHomeWards"};
        QTest::newRow("home ward")
            << "homeWard"
            << QStringList{"receiveAtHomeProvinceCode", "receiveAtHomeDistrictCode",
                           "receiveAtHomeDetail"}
            << QStringList{};
        QTest::newRow("branch province")
            << "branchProvince" << QStringList{}
            << QStringList{"receiveCardBranchDistrictCode", "receiveCardBranchDistrict",
                           "receiveCardBranchCode", "receiveCardBranchName",
                           "receiveCardBranchAddress"};
        QTest::newRow("branch district")
            << "branchDistrict" << QStringList{"receiveCardBranchProvinceCode"}
            << QStringList{"receiveCardBranchCode", "receiveCardBranchName",
                           "receiveCardBranchAddress"};
    }

    // Fills all twelve address and branch fields with "old", then makes one pick through a store
    // built directly. Fields named in kept must still read "old", and fields named in cleared must
    // be empty. Fields in neither list, such as the picked level itself, are not checked.
    void pickClearsLowerLevels() {
        QFETCH(QString, pick);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, cleared);
        test::TestModule module;
        // The store and the test see the same request, through the notifier that AppScope holds.
        EKycStepFourPointTwoStore store;
        EKycStepFourNotifier* s = notifier();
        const QStringList all{"receiveAtHomeProvinceCode",
                              "receiveAtHomeDistrictCode",
                              "receiveAtHomeDistrict",
                              "receiveAtHomeWardsCode",
                              "receiveAtHomeWards",
                              "receiveAtHomeDetail",
                              "receiveCardBranchProvinceCode",
                              "receiveCardBranchDistrictCode",
                              "receiveCardBranchDistrict",
                              "receiveCardBranchCode",
                              "receiveCardBranchName",
                              "receiveCardBranchAddress"};
        for (const QString& field : all)
            s->setFourPointTwoValue(field, QStringLiteral("old"));
        // One entry, used as whichever level is picked.
        const auto item = EKycSearchableListModel::make("new", "Mới");
        const QHash<QString, std::function<void()>> picks{
            {"homeProvince", [&] { store.pickHomeProvince(item); }},
            {"homeDistrict", [&] { store.pickHomeDistrict(item); }},
            {"homeWard", [&] { store.pickHomeWard(item); }},
            {"branchProvince", [&] { store.pickBranchProvince(item); }},
            {"branchDistrict", [&] { store.pickBranchDistrict(item); }}};
        picks.value(pick)();
        for (const QString& field : kept)
            QCOMPARE(s->fourPointTwoValue(field).toString(), "old");
        for (const QString& field : cleared)
            QVERIFY2(s->fourPointTwoValue(field).toString().isEmpty(), qPrintable(field));
    }

    // While the submit is on its way, the page takes nothing: the submit carries what was shown
    // when it was sent and the confirmation opens with it, so a choice or a keystroke taken
    // meanwhile would be dropped unseen. The back arrow still leaves the page.
    void nothingTakenWhileSubmitting_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("branch province list") << "branchProvince";
        QTest::newRow("card choice") << "card";
        QTest::newRow("e-mail focused before the submit") << "email";
        QTest::newRow("referral code") << "referral";
        QTest::newRow("back arrow") << "back";
    }
    void nothingTakenWhileSubmitting() {
        QFETCH(QString, action);
        test::QmlScene scene;
        QVERIFY(scene.start());
        openLoaded(scene);
        scene.tap(scene.find("openCard_1"), "stepFourPointTwoScroll");
        pick(scene, "transactionBranchProvinceBox", "ho chi");
        pick(scene, "transactionBranchBox", {});
        // The e-mail field takes the focus again: the button keeps it through the tap.
        scene.tap(scene.find("emailField"), "stepFourPointTwoScroll");
        // The focus stays in the e-mail input through the tap on "Tiếp tục", so the e-mail row
        // types into a field that still has focus.
        QTRY_VERIFY(scene.window()->activeFocusItem() &&
                    scene.window()->activeFocusItem()->inherits("QQuickTextInput"));

        m_fixture.sim().releaseHeld();
        sim::ScriptedReply held;
        held.hold = true;
        m_fixture.sim().script("user-api/lead-auth/private/api/stepFourSubmit", held);
        // A snapshot of everything the actions could change, including whether a list page is
        // open.
        const auto state = [&] {
            const FourPointTwoRequestModel& r = notifier()->fourPointTwoRequestModel();
            return QStringList{QString::number(notifier()->openPrimeCard()),
                               r.email,
                               r.receiveCardBranchProvinceCode,
                               r.receiveCardBranchCode,
                               notifier()->daoNumber(),
                               scene.find("searchableListPage") ? "list open" : ""};
        };
        const QStringList before = state();
        NavigatorEntry* page = scene.navigator().topPage();
        scene.tap(scene.find("continueButton"), "stepFourPointTwoScroll");
        QTRY_COMPARE(m_fixture.sim().heldCount(), 1);

        if (action == "branchProvince") {
            scene.tap(scene.find("transactionBranchProvinceBox"), "stepFourPointTwoScroll");
        } else if (action == "card") {
            scene.tap(scene.find("openCard_0"), "stepFourPointTwoScroll");
        } else if (action == "email") {
            // No tap is needed: the keys go to the e-mail input that kept its focus.
            scene.type("x");
        } else if (action == "referral") {
            scene.tap(scene.find("referralField"), "stepFourPointTwoScroll");
            scene.type("123");
        } else if (action == "back") {
            scene.tap(scene.find("backButton"));
            QTRY_VERIFY(scene.navigator().topPage() != page);
            QVERIFY(scene.navigator().topPage()->component().endsWith("EKycStepFourPointOne.qml"));
            m_fixture.sim().releaseHeld();
            QVERIFY(scene.answersTaken());
            QVERIFY(!scene.navigator().topPage()->component().endsWith("EKycStepFourConfirm.qml"));
            return;
        }
        QVERIFY(scene.drawn());
        QCOMPARE(state(), before);
        QCOMPARE(scene.navigator().topPage(), page);
        // The spinner in the button shows that the submit is still running.
        QVERIFY(scene.find("buttonSpinner", scene.find("continueButton")));

        m_fixture.sim().releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(
            scene.navigator().topPage()->component().endsWith("EKycStepFourConfirm.qml"), 20000);
        // The submit carries the branch chosen before the tap; before[3] is the branch code.
        QCOMPARE(lastSubmit().value("receiveCardBranchCode").toString(), before[3]);
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }

    // A submit on its way leaves the page free to scroll by finger: the customer drags back up
    // from "Tiếp tục" to read what they sent, a card tapped on the way is not taken, and the
    // arrow above the page leaves it.
    void scrollsByFingerAndLeavesWhileSubmitting_data() { test::addPhoneScreens(); }
    void scrollsByFingerAndLeavesWhileSubmitting() {
        QFETCH(QSize, screen);
        test::QmlScene scene;
        QVERIFY(scene.start(screen));
        openLoaded(scene);
        scene.tap(scene.find("openCard_1"), "stepFourPointTwoScroll");
        pick(scene, "transactionBranchProvinceBox", "ho chi");
        pick(scene, "transactionBranchBox", {});
        NavigatorEntry* page = scene.navigator().topPage();
        submitHeld(scene);
        // The page had scrolled down to reach "Tiếp tục", so there is room to drag back up.
        QVERIFY(scene.find("stepFourPointTwoScroll")->property("contentY").toReal() > 0);

        const int card = notifier()->openPrimeCard();
        scene.tap(scene.find("openCard_0"), "stepFourPointTwoScroll");
        // The tapped card is not taken while the submit runs.
        QCOMPARE(notifier()->openPrimeCard(), card);
        // Dragging by finger must still scroll the page back to its start.
        QVERIFY(scene.dragToStart("stepFourPointTwoScroll"));
        scene.tap(scene.find("backButton"));
        verifyLeftWhileSubmitting(scene, page);
    }

    // While the submit is on its way no finger reaches the page's choices: neither a lone one
    // nor one that taps while a thumb rests on the bar or on the scroll view's edge. A card tile
    // tapped then leaves the card the submit carries, on the page and in the service. The arrow
    // above the page still leaves it, beside a resting thumb too.
    void fingersWhileSubmitting_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("thumb");
        QTest::newRow("card tile, one finger") << "card" << "";
        QTest::newRow("card tile, thumb on the bar") << "card" << "bar";
        QTest::newRow("card tile, thumb on the scroll view") << "card" << "scroll view";
        QTest::newRow("back arrow, one finger") << "back" << "";
        QTest::newRow("back arrow, thumb on the bar") << "back" << "bar";
        QTest::newRow("back arrow, thumb on the scroll view") << "back" << "scroll view";
    }
    void fingersWhileSubmitting() {
        QFETCH(QString, target);
        QFETCH(QString, thumb);
        test::QmlScene scene;
        // The smallest screen, where the page must scroll to reach the tiles.
        QVERIFY(scene.start({320, 640}));
        openLoaded(scene);
        scene.tap(scene.find("openCard_0"), "stepFourPointTwoScroll");
        QTRY_VERIFY(scene.find("cardTile_1"));
        scene.tap(scene.find("cardTile_1"), "stepFourPointTwoScroll");
        // The submit will carry the platinum card; the tap below tries to change it to the other
        // tile.
        QCOMPARE(notifier()->fourPointTwoRequestModel().cardRegister, "DEBIT_PLATINUM");
        finishCardAtBranch(scene);
        NavigatorEntry* page = scene.navigator().topPage();
        submitHeld(scene);

        // Points are taken once the page no longer moves back in from under the lists.
        QTRY_VERIFY(scene.root()->property("settled").toBool());
        QQuickItem* scroller = scene.find("stepFourPointTwoScroll");
        const QRectF view =
            scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        std::optional<QPointF> resting;
        if (thumb == "bar")
            resting = QPointF(view.right() - 4, view.top() - 20);
        else if (thumb == "scroll view")
            resting = QPointF(view.left() + 2, view.center().y());

        if (target == "back") {
            scene.fingerTap(scene.reveal(scene.find("backButton")), resting);
            verifyLeftWhileSubmitting(scene, page);
            return;
        }
        QQuickItem* other = scene.find("cardTile_0");
        QVERIFY(other);
        // Scrolls the other tile into view and gets its point on screen, which must lie inside the
        // scroll view.
        const QPointF point = scene.reveal(other, "stepFourPointTwoScroll");
        QVERIFY(view.contains(point));
        scene.fingerTap(point, resting);
        QVERIFY(scene.drawn());
        // The request, the shown tile and the top page all stay as they were sent.
        QCOMPARE(notifier()->fourPointTwoRequestModel().cardRegister, "DEBIT_PLATINUM");
        QVERIFY(scene.find("cardRadio", scene.find("cardTile_1"))
                    ->property("source")
                    .toString()
                    .contains("radio_active"));
        QCOMPARE(scene.navigator().topPage(), page);

        m_fixture.sim().releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(
            scene.navigator().topPage()->component().endsWith("step_four/EKycStepFourConfirm.qml"),
            20000);
        // Both the submit the service received and the request afterwards still hold the platinum
        // card.
        QCOMPARE(lastSubmit().value("cardRegister").toString(), "DEBIT_PLATINUM");
        QCOMPARE(notifier()->fourPointTwoRequestModel().cardRegister, "DEBIT_PLATINUM");
        QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
    }
};

// A full application object, because the QML scene needs a window.
QTEST_MAIN(TestStepFourPointTwoPage)
#include "tst_step_four_point_two_page.moc"
