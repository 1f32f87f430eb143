/*
 * Integration tests for the step 4.1 page store running against a simulated service. Each case
 * opens the page through the flow navigator and lets the notifier load the lead and two province
 * lists. It then drives the store the way the page would and checks what the simulator received,
 * the toasts and events the test module recorded, and the navigator stack. initTestCase starts the
 * simulator once for all cases, while init resets the app scope and creates a new lead whose JWT
 * openPage stores before opening the page. Replies scripted per path are held, delayed, dropped or
 * failed so that load failures and submit races can be played out.
 */
#include "apis/api_helper.h"
#include "helpers/app_data.h"
#include "helpers/event_helper.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "platform/loading_overlay.h"
#include "service_fixture.h"
#include "step_four/components/choose_address/ekyc_choose_address_state.h"
#include "step_four/components/choose_address/ekyc_searchable_list.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/ekyc_step_four_point_one_store.h"
#include "step_four_test_util.h"
#include "test_module.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace ekyc;
using ekyc::sim::ScriptedReply;
using ekyc::test::finish;
using ekyc::test::settle;
using ekyc::test::topState;

namespace {

// Paths scripted on the simulator for the lead read and the step 4.1 submit; kIncomplete is the
// toast text expected when the notifier refuses a submit for missing input.
const QString kLeadPath = QStringLiteral("user-api/lead-auth/private/api/get-lead");
const QString kSubmitPath = QStringLiteral("user-api/lead-auth/private/api/additional/information");
const QString kIncomplete = QStringLiteral("Vui lòng nhập đầy đủ thông tin");

// Shorthand for a list entry with a code and a display name, in the form the store's pick methods
// and the searchable list take.
EKycSearchableListModel item(const QString& code, const QString& name) {
    return EKycSearchableListModel::make(code, name);
}

} // namespace

class TestStepFourPointOne : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;
    // JWT of the lead created in init; openPage writes it into AppData under the key JWT before
    // opening the page.
    QString m_jwt;
    QString m_phone;
    // Phone counter: init increments it before formatting, so the first case gets 0912300001 and
    // the third gets 0912300003, five digits padded with zeros.
    int m_leads = 0;

    // Fetched from the app scope on each call rather than kept, since init resets that scope
    // before every case.
    EKycStepFourNotifier& notifier() { return *AppScope::instance().get<EKycStepFourNotifier>(); }

    // Step 4.1 opened as the flow opens it, loaded from the simulator.
    EKycStepFourPointOneStore* openPage(test::TestModule& module) {
        // Set first, so that the requests started by open() below carry this case's lead token.
        AppData::instance().setValue("JWT", m_jwt);
        openFlowPage(module.navigator(), FlowPage::StepFourPointOne);
        auto* store = topState<EKycStepFourPointOneStore>(module.navigator());
        store->open();
        // Stops waiting on either outcome, so the failure cases return as soon as the load gives
        // up, not only the successful ones.
        settle([&] { return notifier().isFourPointOneLoaded() || store->loadFailed(); });
        return store;
    }

    // The JSON bodies of the step-4.1 submits the simulator received.
    QList<QJsonObject> submits() {
        // Picks the simulator's logged requests by path suffix and parses each body; a body that
        // is not a JSON object yields an empty QJsonObject.
        QList<QJsonObject> bodies;
        for (const auto& request : m_service.sim().requests()) {
            if (request.path.endsWith(QLatin1String("additional/information")))
                bodies << QJsonDocument::fromJson(request.body).object();
        }
        return bodies;
    }

    static QStringList events(test::TestModule& module, const QString& name) {
        QStringList arguments;
        // Collects, in recorded order, the argument text of each host call on the event channel
        // whose method is the given event name.
        for (const auto& call : module.host().callsOn(QStringLiteral("event"))) {
            if (call.method == name)
                arguments << call.argument.toString();
        }
        return arguments;
    }

private slots:
    // One simulator serves every case; it is started once for the class and stopped after the last
    // case.
    void initTestCase() { m_service.start(); }
    void cleanupTestCase() { m_service.stop(); }
    void init() {
        m_service.trust();
        AppScope::instance().reset();
        // A new lead for every case: the simulator keeps what earlier submits sent.
        m_phone = QStringLiteral("09123%1").arg(++m_leads, 5, 10, QLatin1Char('0'));
        // The returned JWT identifies this fresh lead for every request the case makes.
        m_jwt = m_service.sim().createLead({m_phone, "012345678901", "3-3", "NORMAL", "LEAD-01"});
    }

    void loadShowsWhatTheLeadHolds() {
        test::TestModule module;
        ScriptedReply lead;
        // The reply overwrites only the fields at these paths; the address fields keep the
        // simulator's own values, which the permanent address checks below expect.
        lead.set = {{"/data/gender", "1"}, {"/data/isUSCitizen", true}, {"/data/uses", "SALARY"}};
        m_service.sim().script(kLeadPath, lead);

        EKycStepFourPointOneStore* store = openPage(module);
        QVERIFY(store->ready());
        // A successful load leaves no loading overlay over the page.
        QVERIFY(!LoadingOverlay::current().isVisible());
        QCOMPARE(store->genderIndex(), 1);
        // The United States question is asked again whatever the lead says.
        QCOMPARE(store->usCitizenIndex(), 0);
        QVERIFY(!notifier().fourPointOneRequestModel().isUSCitizen);
        // SALARY selects purpose index 1, the same mapping the purpose data rows use.
        QCOMPARE(store->selectedUsesIndex(), 1);
        QVERIFY(store->usePermanentAddress());
        QCOMPARE(store->permanentProvinceCode(), QStringLiteral("01"));
        QCOMPARE(store->permanentDistrictCode(), QStringLiteral("002"));
        QCOMPARE(store->permanentWardCode(), QStringLiteral("00037"));
        QCOMPARE(store->permanentAddress(), QStringLiteral("12 Phố Hàng Bạc"));
        // The full list holds three provinces and the list with branches two; the store's
        // provinces() variant converts back into the same three.
        QCOMPARE(notifier().provinceInfos().size(), 3);
        QCOMPARE(notifier().provinceInfosHasBrannch().size(), 2);
        QCOMPARE(provinceTreeFromVariant(store->provinces()).size(), 3);
        // The two lists are read one after the other, after the lead.
        QStringList paths;
        // The query is included because both province requests share one path and differ only in
        // hasBranch.
        for (const auto& request : m_service.sim().requests())
            paths << request.path + QLatin1Char('?') + request.query;
        // Order is checked too: the lead first, then hasBranch=false before hasBranch=true.
        QCOMPARE(paths, (QStringList{"/" + kLeadPath + "?",
                                     "/user-api/static/province/find-all?hasBranch=false",
                                     "/user-api/static/province/find-all?hasBranch=true"}));
    }

    void purposeFromTheLead_data() {
        QTest::addColumn<QString>("uses");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("sent");
        QTest::newRow("salary") << "SALARY" << 1 << "SALARY";
        QTest::newRow("cash flow") << "CASH_FLOW" << 4 << "CASH_FLOW";
        // What is shown is what is sent.
        QTest::newRow("empty") << "" << 0 << "OTHER";
        // An unknown code and a lower-case known code are handled like an empty one, so only the
        // exact upper-case code selects its entry.
        QTest::newRow("unknown") << "SAVINGS" << 0 << "OTHER";
        QTest::newRow("other case") << "salary" << 0 << "OTHER";
    }
    void purposeFromTheLead() {
        QFETCH(QString, uses);
        QFETCH(int, index);
        QFETCH(QString, sent);
        test::TestModule module;
        ScriptedReply lead;
        lead.set = {{"/data/uses", uses.toStdString()}};
        m_service.sim().script(kLeadPath, lead);
        EKycStepFourPointOneStore* store = openPage(module);
        QCOMPARE(store->selectedUsesIndex(), index);
        store->submit();
        // Waits until a submit has reached the simulator and loading has ended, then reads the
        // uses field of the last body.
        settle([&] { return !submits().isEmpty() && !notifier().isLoading(); });
        QCOMPARE(submits().last().value("uses").toString(), sent);
    }

    // While the submit runs the page's state refuses every input, whatever brought it (two
    // fingers lifted in one touch event, a list left open over the page): what the page shows
    // stays what was sent, and step 4.2 opens with it.
    void inputRefusedWhileSubmitting_data() {
        QTest::addColumn<QString>("input");
        // One row per kind of input the page offers, a second submit included.
        for (const char* input : {"gender", "US citizen", "purpose", "address switch",
                                  "permanent province", "permanent detail", "current ward",
                                  "current detail", "submit"})
            QTest::newRow(input) << input;
    }
    void inputRefusedWhileSubmitting() {
        QFETCH(QString, input);
        test::TestModule module;
        EKycStepFourPointOneStore* store = openPage(module);
        // A gender is picked first so that the submit passes validation and actually reaches the
        // simulator.
        store->tapGender({0, QStringLiteral("Nam   "), QStringLiteral("0")});
        ScriptedReply held;
        // A held reply keeps the submit open until releaseHeld, giving a window in which isLoading
        // stays true.
        held.hold = true;
        m_service.sim().script(kSubmitPath, held);
        store->submit();
        settle([&] { return m_service.sim().heldCount() == 1; });
        QVERIFY(store->isLoading());
        // Snapshot of what the page shows and what the request carries; indexes and the switch are
        // turned into text so a single list comparison covers every field.
        const auto shown = [&] {
            const FourPointOneRequestModel& request = notifier().fourPointOneRequestModel();
            return QStringList{
                QString::number(store->genderIndex()), QString::number(store->usCitizenIndex()),
                QString::number(store->selectedUsesIndex()), request.uses,
                QString::number(store->usePermanentAddress()), store->permanentProvinceCode(),
                store->permanentAddress(), request.currentWardCode, request.currentAddress};
        };
        const QStringList before = shown();
        // One entry reused for both the province pick and the ward pick rows.
        const auto pick = item(QStringLiteral("79"), QStringLiteral("Hồ Chí Minh"));
        if (input == "gender")
            store->tapGender({1, QStringLiteral("Nữ"), QStringLiteral("1")});
        else if (input == "US citizen")
            store->tapUsCitizen({1, QStringLiteral("Có"), QStringLiteral("true")});
        else if (input == "purpose")
            store->choosePurpose(4);
        else if (input == "address switch")
            store->tapUsePermanentAddress();
        else if (input == "permanent province")
            store->pickPermanentProvince(pick);
        else if (input == "permanent detail")
            store->editPermanentAddress(QStringLiteral("99 Lê Lợi"));
        else if (input == "current ward")
            store->pickCurrentWard(pick);
        else if (input == "current detail")
            store->editCurrentAddress(QStringLiteral("99 Lê Lợi"));
        else
            store->submit();
        // Compared right after the input and again once the held reply is released, so an input
        // applied late is caught as well as one applied at once.
        QCOMPARE(shown(), before);
        m_service.sim().releaseHeld();
        settle([&] { return !notifier().isLoading(); });
        // Exactly one submit reached the simulator, so the second submit row sent nothing either.
        QCOMPARE(submits().size(), 1);
        QCOMPARE(shown(), before);
    }

    void choosingAPurposeStoresItsCode() {
        test::TestModule module;
        EKycStepFourPointOneStore* store = openPage(module);
        // Index 4 selects CASH_FLOW, and the notifier's index and the request's code move
        // together.
        store->choosePurpose(4);
        QCOMPARE(notifier().selectedUsesIndex(), 4);
        QCOMPARE(notifier().fourPointOneRequestModel().uses, QStringLiteral("CASH_FLOW"));
        store->choosePurpose(QVariant()); // a closed drop-down without a choice
        // An empty QVariant leaves the earlier choice in place.
        QCOMPARE(notifier().selectedUsesIndex(), 4);
    }

    void incompleteInputIsNotSent_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("genderLine");
        // Only the gender row expects the gender error line; the address rows are refused with the
        // toast alone.
        QTest::newRow("gender") << "gender" << true;
        QTest::newRow("permanent ward") << "permanentWard" << false;
        QTest::newRow("current ward, checkbox off") << "currentWard" << false;
    }
    void incompleteInputIsNotSent() {
        QFETCH(QString, missing);
        QFETCH(bool, genderLine);
        test::TestModule module;
        ScriptedReply lead;
        // The lead carries one gap per row: a blank gender, a blank permanent ward, or
        // isUseCurAddress false, which makes the current ward required and, as the row name says,
        // missing.
        lead.set = {{"/data/gender", missing == "gender" ? "" : "0"},
                    {"/data/residentialWardCode", missing == "permanentWard" ? "" : "00037"},
                    {"/data/isUseCurAddress", missing != "currentWard"}};
        m_service.sim().script(kLeadPath, lead);
        EKycStepFourPointOneStore* store = openPage(module);
        // A blank gender from the lead shows as index -1, nothing selected.
        QCOMPARE(store->genderIndex(), missing == "gender" ? -1 : 0);

        // The notifier's own submit, called directly, must stop at validation: exactly one toast
        // with the incomplete text, no request sent, and loading off again.
        finish(notifier().submitFourPointOne());
        QCOMPARE(module.toasts(), (QList<QPair<QString, bool>>{{kIncomplete, true}}));
        QVERIFY(submits().isEmpty());
        QCOMPARE(store->errorGender(), genderLine);
        QVERIFY(!notifier().isLoading());
        // Picking a gender takes the error line away.
        store->tapGender({0, QStringLiteral("Nam   "), QStringLiteral("0")});
        QVERIFY(!store->errorGender());
        QCOMPARE(store->genderIndex(), 0);
    }

    void streetDetailErrorFollowsTheField() {
        test::TestModule module;
        EKycStepFourPointOneStore* store = openPage(module);
        // The error is decided when the field is left: an empty street sets it, and any text, even
        // a single digit, clears it.
        store->editPermanentAddress(QString());
        store->leavePermanentAddress();
        QVERIFY(store->permanentAddressError());
        store->editPermanentAddress(QStringLiteral("5"));
        store->leavePermanentAddress();
        QVERIFY(!store->permanentAddressError());

        // The switch starts on after the load, so this turns it off to make the current address
        // field apply; its error is mirrored on the notifier.
        store->tapUsePermanentAddress();
        store->editCurrentAddress(QString());
        store->leaveCurrentAddress();
        QVERIFY(store->currentAddressError());
        QCOMPARE(notifier().currentFourPointOneAddressError(), true);
    }

    void newProvinceClearsTheLevelsBelow() {
        test::TestModule module;
        EKycStepFourPointOneStore* store = openPage(module);
        // The picker on the page, wired as the page wires it.
        EKycChooseAddressState picker;
        // The picker gets the store's province tree and the saved permanent codes, so loadCity can
        // show the saved ward's name.
        picker.setProvinces(provinceTreeFromVariant(store->provinces()));
        picker.setPreselection(store->permanentProvinceCode(), store->permanentDistrictCode(),
                               store->permanentWardCode());
        // These connections stand in for the page's bindings, sending each level picked to the
        // matching store slot.
        connect(&picker, &EKycChooseAddressState::provincePicked, store,
                &EKycStepFourPointOneStore::pickPermanentProvince);
        connect(&picker, &EKycChooseAddressState::districtPicked, store,
                &EKycStepFourPointOneStore::pickPermanentDistrict);
        connect(&picker, &EKycChooseAddressState::wardPicked, store,
                &EKycStepFourPointOneStore::pickPermanentWard);
        picker.loadCity();
        QCOMPARE(picker.selectedWardName(), QStringLiteral("Phường Hàng Bạc"));

        picker.tapProvince();
        auto* list = topState<EKycSearchableList>(module.navigator());
        // The lower-case text without diacritics is expected to match exactly one province.
        list->search(QStringLiteral("ho chi minh"));
        QCOMPARE(list->filteredItems().size(), 1);
        list->choose(0);

        // Picking a province keeps its code and name and empties the district and ward in both the
        // request and the lead copy.
        const FourPointOneRequestModel& request = notifier().fourPointOneRequestModel();
        QCOMPARE(request.residentialProvinceCode, QStringLiteral("79"));
        QCOMPARE(request.residentialProvince, QStringLiteral("Thành phố Hồ Chí Minh"));
        QVERIFY(request.residentialDistrictCode.isEmpty());
        QVERIFY(request.residentialDistrict.isEmpty());
        QVERIFY(request.residentialWardCode.isEmpty());
        QVERIFY(request.residentialWard.isEmpty());
        QVERIFY(notifier().leadInfoResponseModel41().data.residentialWardCode.isEmpty());
        // A half-changed address is not sent.
        finish(notifier().submitFourPointOne());
        // No request reached the simulator, so the emptied district and ward block sending.
        QVERIFY(submits().isEmpty());

        picker.tapDistrict();
        // The first district and then the second ward are chosen; the ward code and name reach
        // both the request and the lead copy.
        topState<EKycSearchableList>(module.navigator())->choose(0);
        picker.tapWard();
        topState<EKycSearchableList>(module.navigator())->choose(1);
        QCOMPARE(request.residentialDistrictCode, QStringLiteral("760"));
        QCOMPARE(request.residentialWardCode, QStringLiteral("26734"));
        QCOMPARE(request.residentialWard, QStringLiteral("Phường Đa Kao"));
        QCOMPARE(notifier().leadInfoResponseModel41().data.residentialWardCode,
                 QStringLiteral("26734"));
    }

    void currentAddressPicksClearBelowToo() {
        test::TestModule module;
        EKycStepFourPointOneStore* store = openPage(module);
        store->pickCurrentProvince(item("01", "Thành phố Hà Nội"));
        store->pickCurrentDistrict(item("002", "Quận Hoàn Kiếm"));
        store->pickCurrentWard(item("00040", "Phường Hàng Bồ"));
        QCOMPARE(store->currentWardCode(), QStringLiteral("00040"));
        // A new district clears only the ward; a new province afterwards clears the district as
        // well.
        store->pickCurrentDistrict(item("001", "Quận Ba Đình"));
        QVERIFY(store->currentWardCode().isEmpty());
        QVERIFY(notifier().fourPointOneRequestModel().currentWard.isEmpty());
        // The lead copy takes the new district code along with the request.
        QCOMPARE(notifier().leadInfoResponseModel41().data.currentDistrictCode,
                 QStringLiteral("001"));
        store->pickCurrentProvince(item("79", "Thành phố Hồ Chí Minh"));
        QVERIFY(store->currentDistrictCode().isEmpty());
    }

    void submitSendsAndOpensStepFourPointTwo_data() {
        QTest::addColumn<bool>("usePermanent");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("event");
        // Both rows fill an own current address; the first row then turns the switch back on, so
        // its body must carry the permanent address as current.
        QTest::newRow("permanent as current, male") << true << "0"
                                                    << "Male";
        QTest::newRow("own current address, female") << false << "1"
                                                     << "Female";
    }
    void submitSendsAndOpensStepFourPointTwo() {
        QFETCH(bool, usePermanent);
        QFETCH(QString, gender);
        QFETCH(QString, event);
        test::TestModule module;
        EKycStepFourPointOneStore* store = openPage(module);
        store->tapGender({gender.toInt(), QString(), gender});
        store->tapUsCitizen({1, QStringLiteral("Có"), QStringLiteral("true")});
        store->editPermanentAddress(QStringLiteral("7 Hàng Bồ"));
        // Guarded so the test does not rely on the switch's loaded state before the current
        // address is picked.
        if (store->usePermanentAddress())
            store->tapUsePermanentAddress(); // off: the current address is the customer's own
        store->pickCurrentProvince(item("79", "Thành phố Hồ Chí Minh"));
        store->pickCurrentDistrict(item("760", "Quận 1"));
        store->pickCurrentWard(item("26740", "Phường Bến Nghé"));
        store->editCurrentAddress(QStringLiteral("39 Lê Duẩn"));
        if (usePermanent)
            store->tapUsePermanentAddress();
        // The page entry is kept to check afterwards that step 4.2 is pushed over it rather than
        // replacing it.
        NavigatorEntry* page = module.navigator().top();

        store->submit();
        // isLoading turns true at once, before any reply, so the second tap below falls inside the
        // sending window.
        QVERIFY(notifier().isLoading());
        store->submit(); // a second tap while sending does nothing
        settle([&] { return !notifier().isLoading(); });

        QCOMPARE(submits().size(), 1);
        const QJsonObject body = submits().first();
        QCOMPARE(body.value("gender").toString(), gender);
        QCOMPARE(body.value("isUSCitizen").toBool(), true);
        QCOMPARE(body.value("residentialAddress").toString(), QStringLiteral("7 Hàng Bồ"));
        QCOMPARE(body.value("isUseCurAddress").toBool(), usePermanent);
        // With the switch on, the body's current fields are copies of the permanent ones: the
        // lead's ward code and name and the street typed above.
        QCOMPARE(body.value("currentProvinceCode").toString(), usePermanent ? "01" : "79");
        QCOMPARE(body.value("currentWardCode").toString(), usePermanent ? "00037" : "26740");
        QCOMPARE(body.value("currentWard").toString(),
                 usePermanent ? "Phường Hàng Bạc" : "Phường Bến Nghé");
        QCOMPARE(body.value("currentAddress").toString(),
                 usePermanent ? "7 Hàng Bồ" : "39 Lê Duẩn");
        // The request keeps the customer's own current address.
        QCOMPARE(notifier().fourPointOneRequestModel().currentWardCode, QStringLiteral("26740"));
        QCOMPARE(notifier().fourPointOneRequestModel().currentAddress,
                 QStringLiteral("39 Lê Duẩn"));

        // One confirm event whose argument pairs gender with Male or Female, built by
        // EventHelper::pairText.
        QCOMPARE(events(module, "REGISTER_eKYC_INFORMATION_CONFIRM"),
                 QStringList{EventHelper::pairText("gender", event)});
        QCOMPARE(module.navigator().top()->component(), flowPageUrl(FlowPage::StepFourPointTwo));
        QVERIFY(module.navigator().contains(page));
        // The simulator records 4-1 as this lead's last step after the accepted submit.
        QCOMPARE(m_service.sim().leadLastStep(m_phone), QStringLiteral("4-1"));
    }

    // The customer opens a picker over step 4.1 while its submit is on its way: they never left
    // the page, so the answer closes the picker and opens step 4.2 over the page. Gone back to
    // the face page instead, they take the spinner along: a step 4.1 opened afresh sends its own
    // submit at once, which the first answer neither stops nor overtakes.
    void submitAnsweredOverAPickerOrAfterLeaving_data() {
        QTest::addColumn<bool>("left");
        QTest::newRow("a picker over the page") << false;
        QTest::newRow("the page left by its back arrow") << true;
    }
    void submitAnsweredOverAPickerOrAfterLeaving() {
        QFETCH(bool, left);
        test::TestModule module;
        EKycStepFourPointOneStore* store = openPage(module);
        store->tapGender({0, QString(), QStringLiteral("0")});
        NavigatorEntry* page = module.navigator().top();
        ScriptedReply held;
        held.hold = true;
        m_service.sim().script(kSubmitPath, held);
        store->submit();
        settle([&] { return m_service.sim().heldCount() == 1; });
        QVERIFY(notifier().isLoading());

        if (!left) {
            // The list is opened over the page and not awaited, so it is still open when the held
            // answer arrives.
            QCoro::Task<std::optional<EKycSearchableListModel>> picking = EKycSearchableList::pick(
                module.navigator(), {item("79", QStringLiteral("Thành phố Hồ Chí Minh"))});
            NavigatorEntry* picker = module.navigator().top();
            QVERIFY(picker != page);
            m_service.sim().releaseHeld();
            settle([&] { return !notifier().isLoading(); });
            // The answer removes the picker and pushes step 4.2 directly above the page.
            QVERIFY(!module.navigator().contains(picker));
            QCOMPARE(module.navigator().top()->component(),
                     flowPageUrl(FlowPage::StepFourPointTwo));
            QCOMPARE(module.navigator().indexOf(page), module.navigator().count() - 2);
            QCOMPARE(events(module, "REGISTER_eKYC_INFORMATION_CONFIRM").size(), 1);
            return;
        }

        // Back while the submit is held: loading ends at once and the face page replaces step 4.1,
        // as the last case of the class shows.
        store->back(page);
        QVERIFY(!notifier().isLoading());
        NavigatorEntry* facePage = module.navigator().top();
        // A fresh step 4.1 over the face page; its own submit gets a reply delayed by 1000 ms, so
        // the first, held answer can be released while the second is still on its way.
        EKycStepFourPointOneStore* again = openPage(module);
        NavigatorEntry* freshPage = module.navigator().top();
        QVERIFY(!notifier().isLoading());
        ScriptedReply late;
        late.delayMs = 1000;
        m_service.sim().script(kSubmitPath, late);
        again->submit();
        QVERIFY(notifier().isLoading());
        // Both submits must have reached the simulator before the first one is released.
        settle([&] { return submits().size() == 2; });
        module.clearLines();
        m_service.sim().releaseHeld();
        // Waits for a log line containing dropped after the release; the fresh page then still
        // being on top and loading shows that the stale answer neither navigated nor ended the
        // spinner.
        settle([&] { return !module.lines().filter(QStringLiteral("dropped")).isEmpty(); });
        QCOMPARE(module.navigator().top(), freshPage);
        QVERIFY(notifier().isLoading());
        settle([&] { return !notifier().isLoading(); });
        QCOMPARE(module.navigator().top()->component(), flowPageUrl(FlowPage::StepFourPointTwo));
        // Only the second answer navigates: step 4.2 over the fresh page over the face page, with
        // a single confirm event in all.
        QCOMPARE(module.navigator().indexOf(freshPage), module.navigator().count() - 2);
        QCOMPARE(module.navigator().indexOf(facePage), module.navigator().count() - 3);
        QCOMPARE(events(module, "REGISTER_eKYC_INFORMATION_CONFIRM").size(), 1);
    }

    void rejectedSubmitStaysOnThePage_data() {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("toast");
        // A 200 reply with a fail message shows that message; an HTTP error or a dropped
        // connection shows the generic retry text.
        QTest::newRow("FAIL") << 200 << false << "Thông tin không hợp lệ";
        QTest::newRow("HTTP 500") << 500 << false << "Đã có lỗi xảy ra vui lòng thử lại sau";
        QTest::newRow("dropped connection")
            << 200 << true << "Đã có lỗi xảy ra vui lòng thử lại sau";
    }
    void rejectedSubmitStaysOnThePage() {
        QFETCH(int, httpStatus);
        QFETCH(bool, drop);
        QFETCH(QString, toast);
        test::TestModule module;
        EKycStepFourPointOneStore* store = openPage(module);
        ScriptedReply reply;
        reply.httpStatus = httpStatus;
        reply.dropConnection = drop;
        // Only the 200 row without a drop gets a fail message; the other rows fail through their
        // status or the cut connection.
        if (httpStatus == 200 && !drop)
            reply.failMessage = toast;
        m_service.sim().script(kSubmitPath, reply);
        NavigatorEntry* page = module.navigator().topPage();

        store->submit();
        settle([&] { return !notifier().isLoading(); });
        QVERIFY(!notifier().isLoading());
        QCOMPARE(module.navigator().topPage(), page);
        QVERIFY(events(module, "REGISTER_eKYC_INFORMATION_CONFIRM").isEmpty());
        QVERIFY(!module.toasts().isEmpty());
        QCOMPARE(module.toasts().last().first, toast);

        // The customer can send again.
        store->submit();
        // The second submit is expected to be accepted, so the scripted failure answered only the
        // first.
        settle([&] { return !notifier().isLoading(); });
        QCOMPARE(module.navigator().topPage()->component(),
                 flowPageUrl(FlowPage::StepFourPointTwo));
    }

    void failedLoadOffersARetry_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("html");
        // Each row breaks one request of the load: the lead with a server error or an HTML body,
        // or the province list with a 404.
        QTest::newRow("lead, HTTP 500") << kLeadPath << 500 << false;
        QTest::newRow("lead, not JSON") << kLeadPath << 200 << true;
        QTest::newRow("province list, HTTP 404")
            << "user-api/static/province/find-all" << 404 << false;
    }
    void failedLoadOffersARetry() {
        QFETCH(QString, path);
        QFETCH(int, httpStatus);
        QFETCH(bool, html);
        test::TestModule module;
        ScriptedReply reply;
        reply.httpStatus = httpStatus;
        if (html)
            reply.rawBody = "<html>Bad gateway</html>";
        m_service.sim().script(path, reply);

        EKycStepFourPointOneStore* store = openPage(module);
        // A failed load leaves the store not ready and shows ApiHelper's generic error text.
        QVERIFY(!store->ready());
        QVERIFY(store->loadFailed());
        QCOMPARE(store->failureText(), ApiHelper::genericErrorText());
        // Nothing covers the page: the retry and the back arrow can be reached.
        QVERIFY(!LoadingOverlay::current().isVisible());
        store->submit(); // not loaded: nothing happens
        QVERIFY(submits().isEmpty());

        // Retry raises the overlay and clears the failure flag straight away; the reload is then
        // expected to succeed and bring back the lead's permanent ward.
        store->retry();
        QVERIFY(LoadingOverlay::current().isVisible());
        QVERIFY(!store->loadFailed());
        settle([&] { return store->ready(); });
        QVERIFY(!LoadingOverlay::current().isVisible());
        QVERIFY(store->failureText().isEmpty());
        QCOMPARE(store->permanentWardCode(), QStringLiteral("00037"));
    }

    void secondVisitShowsTheEarlierDataAtOnce() {
        test::TestModule module;
        openPage(module);
        // The gender is changed locally after the first load and the next lead read is held, so
        // the second page can only show 0 from the data kept in the notifier.
        notifier().fourPointOneRequestModel().gender = QStringLiteral("0");
        ScriptedReply hold;
        hold.hold = true;
        m_service.sim().script(kLeadPath, hold);

        openFlowPage(module.navigator(), FlowPage::StepFourPointOne);
        auto* again = topState<EKycStepFourPointOneStore>(module.navigator());
        again->open();
        // Drawn from the earlier load while the new one waits; the overlay is lowered at once.
        QVERIFY(again->ready());
        QVERIFY(!LoadingOverlay::current().isVisible());
        QCOMPARE(again->genderIndex(), 0);
        settle([&] { return m_service.sim().heldCount() == 1; });
        m_service.sim().releaseHeld();
        // Once the held lead reply arrives, the reload overwrites the local change and the index
        // goes to 1.
        settle([&] { return again->genderIndex() == 1; });
        QCOMPARE(again->genderIndex(), 1); // the reload replaced the request
    }

    void backArrowReplacesThePageWithTheFaceVideo() {
        test::TestModule module;
        EKycStepFourPointOneStore* store = openPage(module);
        NavigatorEntry* page = module.navigator().top();
        // The count is taken to show that back swaps one entry for another rather than pushing a
        // new one.
        const int count = module.navigator().count();
        store->back(page);
        // Back sends its event with EventHelper's empty text as the argument.
        QCOMPARE(events(module, "REGISTER_eKYC_INFORMATION_BACK"),
                 QStringList{EventHelper::emptyText()});
        QVERIFY(!module.navigator().contains(page));
        QCOMPARE(module.navigator().count(), count);
        QCOMPARE(module.navigator().top()->component(),
                 Navigator::qmlUrl(QStringLiteral("step_three/EKycStepThreeLiveness")));
    }
};

QTEST_MAIN(TestStepFourPointOne)
#include "tst_step_four_point_one.moc"
