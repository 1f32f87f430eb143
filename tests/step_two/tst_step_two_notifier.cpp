/*
 * Drives the step-two notifier (searching for special account numbers, choosing one, taking the
 * phone number or declining) against a simulated onboarding service. Each test gets a fresh lead
 * from the simulator in init, whose result goes into AppData as JWT and whose phone goes to the
 * step-one notifier, and cleanup resets AppScope and the test module. Replies are scripted per
 * path with searchAnswer and answerWith, and outcomes are read back from recorded request bodies,
 * the host's event calls, toasts and the entries on the module's navigator. Actions are coroutines
 * launched through start, which lets a test inspect loading flags while a call is still waiting on
 * the service.
 */
#include "../apis/service_fixture.h"
#include "apis/api_helper.h"
#include "flow_page_check.h"
#include "helpers/app_data.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "step_two/ekyc_step_two_notifier.h"
#include "test_module.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace ekyc;

namespace {

// Paths of the three service calls; recorded requests are matched by suffix, so these are the
// trailing part of each path.
const QString kSearch = QStringLiteral("user-api/lead-auth/private/api/search/special-account");
const QString kSelect = QStringLiteral("user-api/lead-auth/private/api/select/special-account");
const QString kDecline =
    QStringLiteral("user-api/lead-auth/private/api/un-selected/special-account");
const QString kPhone = QStringLiteral("0912345678");

// A search answer with numbers only in the given groups: group -> (account, fee, list price).
struct Offer {
    // group becomes the key vipN under data, e.g. group 9 puts the offer under data.vip9.
    int group;
    QString account;
    QString fee;
    QString listPrice;
};
// Offers of one group are appended to one array in the order given; an empty list gives an empty
// data object and so no numbers at all.
QByteArray searchAnswer(const QList<Offer>& offers) {
    QJsonObject data;
    for (const Offer& offer : offers) {
        const QString key = QStringLiteral("vip%1").arg(offer.group);
        // QJsonObject hands out values as copies, so the array is read, extended and written back
        // under its key.
        QJsonArray items = data.value(key).toArray();
        // The fee is sent as onlineFeeAmount and the list price as offlineFeeAmount; currency and
        // code are the same for every offer.
        items.append(QJsonObject{{"account", offer.account},
                                 {"onlineFeeAmount", offer.fee},
                                 {"offlineFeeAmount", offer.listPrice},
                                 {"feeCurrency", "VND"},
                                 {"vipCode", "VIP"}});
        data.insert(key, items);
    }
    // A success envelope around the data, echoing the search path.
    const QJsonObject answer{{"status", "SUCCESS"}, {"code", "00"},      {"message", ""},
                             {"path", kSearch},     {"requestId", "r1"}, {"data", data}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

sim::ScriptedReply answerWith(const QByteArray& body) {
    // Wraps a body as a scripted reply with a JSON content type, leaving every other reply setting
    // at its default.
    sim::ScriptedReply reply;
    reply.rawBody = body;
    reply.contentType = "application/json";
    return reply;
}

// Turns toasts into comparable lines, e.g. a message with the error flag set becomes "red: "
// followed by the message, and without it "normal: ".
QStringList describe(const QList<QPair<QString, bool>>& toasts) {
    QStringList result;
    for (const auto& [message, error] : toasts)
        result.append((error ? QStringLiteral("red: ") : QStringLiteral("normal: ")) + message);
    return result;
}

QStringList eventsOf(test::TestModule& module) {
    // Every call the host received on the event channel, as method name and argument text, in call
    // order.
    QStringList events;
    for (const auto& call : module.host().callsOn(QStringLiteral("event")))
        events.append(call.method + QLatin1Char(' ') + call.argument.toString());
    return events;
}

QString eventText(const QString& name, const QString& type, const QString& length) {
    // eventText("X", "esodep", "7-9") gives X {"dataArray": [{"account_type":
    // "esodep"},{"account_length": "7-9"}]}, the exact spacing the notifier must produce.
    return name + QStringLiteral(" {\"dataArray\": [{\"account_type\": \"") + type +
           QStringLiteral("\"},{\"account_length\": \"") + length + QStringLiteral("\"}]}");
}

QJsonObject lastBody(sim::OnboardingSimulator& sim, const QString& path) {
    // Searches from the newest request backwards, so with several calls to one path the last body
    // wins; an empty object when no path matches.
    for (qsizetype i = sim.requests().size() - 1; i >= 0; --i) {
        if (sim.requests()[i].path.endsWith(path))
            return QJsonDocument::fromJson(sim.requests()[i].body).object();
    }
    return {};
}

// Ways a scripted reply goes wrong in failedCallsLowerEveryFlag; Q_DECLARE_METATYPE below lets it
// be a QTest data column.
enum class Fault { Fail, Http500, HtmlPage, Dropped };

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestStepTwoNotifier : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;
    // Recreated in every init, so toasts, host calls and navigator entries are counted per test.
    std::unique_ptr<test::TestModule> m_module;
    // Fetched from AppScope again in every init, after cleanup's reset.
    EKycStepTwoNotifier* m_notifier = nullptr;

    sim::OnboardingSimulator& sim() { return m_service.sim(); }

    // Starts an action; it runs up to its service call before this returns.
    static std::unique_ptr<test::TaskRun<bool>> start(QCoro::Task<>&& task) {
        // TaskRun needs a result value, so the void task is wrapped in one that returns true once
        // the inner task has finished.
        return std::make_unique<test::TaskRun<bool>>([](QCoro::Task<> inner) -> QCoro::Task<bool> {
            co_await std::move(inner);
            co_return true;
        }(std::move(task)));
    }
    // Runs the action to its end and drops the TaskRun right after.
    static void await(QCoro::Task<>&& task) { start(std::move(task))->result(); }

    // Switches to tail mode with the given ending, which also sets the range from its length, then
    // runs the search to its end.
    void searchFor(const QString& ending) {
        m_notifier->setSpecialNumberType(EKycStepTwoNotifier::kTailNumberType);
        m_notifier->onTailNumberChanged(ending);
        await(m_notifier->searchSpecialAccount());
    }

    // Counts navigator entries that show the page, by its own file or as the placeholder titled
    // with its name; expecting exactly one also catches a page pushed twice.
    int opened(FlowPage page) {
        return int(std::count_if(m_module->navigator().entries().begin(),
                                 m_module->navigator().entries().end(),
                                 [page](const NavigatorEntry* e) { return test::shows(e, page); }));
    }

private slots:
    // The simulated service is started once for the whole test case and stopped after the last
    // test.
    void initTestCase() { m_service.start(); }
    void cleanupTestCase() { m_service.stop(); }

    void init() {
        m_service.trust();
        m_module = std::make_unique<test::TestModule>();
        // A counter shared across tests gives each lead a different phone: the first is
        // 0910000001, the next 0910000002.
        static int leads = 0;
        const QString phone = QStringLiteral("09%1").arg(10000000 + ++leads);
        sim::LeadPreset lead;
        lead.phone = phone;
        lead.pid = QStringLiteral("012345678901");
        // What createLead returns is stored under JWT, and the same phone is given to step one, so
        // the calls below are made for this lead.
        AppData::instance().setValue("JWT", sim().createLead(lead));
        AppScope::instance().get<EKycStepOneNotifier>()->setPhoneNumber(phone);
        m_notifier = AppScope::instance().get<EKycStepTwoNotifier>();
        // An empty last step, so a choice leads to step three unless a test sets another code.
        m_notifier->setLastStep(QString());
        // Fills the four ranges that startsInThePhoneModeWithTheFourRanges checks and that typed
        // endings select among.
        m_notifier->initTailNumberTypeDropDownButtonList();
    }

    void cleanup() {
        AppScope::instance().reset();
        m_module.reset();
    }

    void startsInThePhoneModeWithTheFourRanges() {
        // Before any search or mode choice the notifier is in phone mode, not loading, with no
        // current account length.
        QCOMPARE(m_notifier->specialNumberType(), "SPECIAL_NUMBER_TYPE_PHONE_NUMBER");
        QVERIFY(!m_notifier->isLoading());
        // Each range is index, label and the range code later sent in the search body.
        const QList<EKycDropDownButtonModel> ranges{{0, "3 đến 6 số", "3-6"},
                                                    {1, "7 đến 9 số", "7-9"},
                                                    {2, "10 đến 12 số", "10-12"},
                                                    {3, "13 đến 15 số", "13-15"}};
        QCOMPARE(m_notifier->tailNumberTypes(), ranges);
        QCOMPARE(m_notifier->getCurrentSelectedAccountLength(), 0);
    }

    void typedLengthPicksTheRange_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("range");
        // The typed length picks the range: up to six digits, even none, is range 0, seven to nine
        // 1, ten to twelve 2, thirteen to fifteen 3.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("two digits") << "68" << 0;
        QTest::newRow("three") << "686" << 0;
        QTest::newRow("six") << "686868" << 0;
        QTest::newRow("seven") << "6868686" << 1;
        QTest::newRow("nine") << "686868686" << 1;
        QTest::newRow("ten") << "6868686868" << 2;
        QTest::newRow("twelve") << "686868686868" << 2;
        QTest::newRow("thirteen") << "6868686868686" << 3;
        QTest::newRow("fifteen") << "686868686868686" << 3;
    }
    void typedLengthPicksTheRange() {
        QFETCH(QString, ending);
        QFETCH(int, range);
        // Range 2 is set before the spy exists, so its own signal is not counted; even rows that
        // stay at range 2 expect exactly one changed.
        m_notifier->setSelectedTailNumberType(2);
        QSignalSpy changed(m_notifier, &EKycStepTwoNotifier::changed);
        m_notifier->onTailNumberChanged(ending);
        QCOMPARE(m_notifier->tailNumber(), ending);
        QCOMPARE(m_notifier->selectedTailNumberType(), range);
        QCOMPARE(changed.count(), 1); // the range notifies, the ending does not
    }

    void searchByEndingGivesOneTabPerLength() {
        QSignalSpy changed(m_notifier, &EKycStepTwoNotifier::changed);
        m_notifier->setSpecialNumberType(EKycStepTwoNotifier::kTailNumberType);
        m_notifier->onTailNumberChanged("6868686");
        // start returns once the search is waiting on the service, so isLoading is seen raised
        // before result lets it finish.
        auto run = start(m_notifier->searchSpecialAccount());
        QVERIFY(m_notifier->isLoading());
        run->result();
        QVERIFY(!m_notifier->isLoading());

        // A seven-digit ending is sent with range 7-9 and isPhone false.
        QCOMPARE(lastBody(sim(), kSearch),
                 (QJsonObject{{"range", "7-9"}, {"suffix", "6868686"}, {"isPhone", false}}));
        // The simulator offers two numbers in each group of the range.
        QCOMPARE(m_notifier->selectButtons(),
                 (QList<EKycStepTwoSelectButtonModel>{
                     {0, "TK 7 ký tự", "7"}, {1, "TK 8 ký tự", "8"}, {2, "TK 9 ký tự", "9"}}));
        // Three lengths with two numbers each give six rows; the first row is in the 7 tab with
        // index 0.
        QCOMPARE(m_notifier->accountList().size(), 6);
        const EKycAccountListModel first = m_notifier->accountList().first();
        QCOMPARE(first.index, 0);
        QCOMPARE(first.accountLength, 7);
        QVERIFY(first.accountNumber.endsWith("6868686"));
        QCOMPARE(first.fee, "0");
        QCOMPARE(first.feeOrigional, "1050000");
        QCOMPARE(m_notifier->selectedEKycStepTwoSelectButtonIndex(), 0);
        QCOMPARE(m_notifier->getCurrentSelectedAccountLength(), 7);
        // The third tab makes the current length 9, taken from the tab rather than from the typed
        // ending.
        m_notifier->setSelectedEKycStepTwoSelectButtonIndex(2);
        QCOMPARE(m_notifier->getCurrentSelectedAccountLength(), 9);
        // A search sends two host events, both carrying its type and range.
        QCOMPARE(eventsOf(*m_module),
                 (QStringList{eventText("REGISTER_ESODEP_NUMBER_INPUT", "lucky_account", "7-9"),
                              eventText("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ", "esodep", "7-9")}));
        QVERIFY(m_module->navigator().entries().isEmpty());
        // Only a lower bound on notifications is fixed, not their exact number.
        QVERIFY(changed.count() >= 4);
    }

    void searchAnswerGroupsAndTexts() {
        // Offers out of group order: two in group 9, one in group 5.
        sim().script(kSearch, answerWith(searchAnswer({{9, "123456789", "1500000", "0"},
                                                       {5, "12345", "0", "50000"},
                                                       {9, "223456789", "abc", "2000000.6"}})));
        // Tab 1 is chosen before the search; new results move the selection back to 0.
        m_notifier->setSelectedEKycStepTwoSelectButtonIndex(1);
        searchFor("45");
        // One tab per group holding numbers, 5 then 9; groups with no numbers get no tab.
        QCOMPARE(m_notifier->selectButtons(), (QList<EKycStepTwoSelectButtonModel>{
                                                  {0, "TK 5 ký tự", "5"}, {1, "TK 9 ký tự", "9"}}));
        QCOMPARE(m_notifier->selectedEKycStepTwoSelectButtonIndex(), 0);
        QStringList rows;
        for (const QVariant& row : m_notifier->accountListForView()) {
            const QVariantMap map = row.toMap();
            rows.append(map["accountNumber"].toString() + " | " + map["feeText"].toString() +
                        " | " + map["feeOrigionalText"].toString());
        }
        // A fee of 0 becomes Miễn phí; amounts are grouped by threes with no-break spaces and VND
        // appended, a list price of 0 stays 0 VND, text that is not a number passes as abc VND,
        // and 2000000.6 rounds to 2 000 001.
        QCOMPARE(rows,
                 (QStringList{"12345 | Miễn phí | 50\u00a0000 VND",
                              "123456789 | 1\u00a0500\u00a0000 VND | 0 VND",
                              "223456789 | abc VND | 2\u00a0000\u00a0001 VND"}));
    }

    // An empty data object leaves no tabs, no rows and a current length of 0.
    void searchWithNoNumbersLeavesNoTab() {
        sim().script(kSearch, answerWith(searchAnswer({})));
        searchFor("1");
        QVERIFY(m_notifier->selectButtons().isEmpty());
        QVERIFY(m_notifier->accountList().isEmpty());
        QCOMPARE(m_notifier->getCurrentSelectedAccountLength(), 0);
    }

    void phoneChoiceTakesThePhoneNumber() {
        // In the default phone mode the search call chooses the phone number itself, so its body
        // is read from the select path.
        auto run = start(m_notifier->searchSpecialAccount());
        QVERIFY(m_notifier->isLoading());
        run->result();
        QVERIFY(!m_notifier->isLoading());
        const QString phone = AppScope::instance().get<EKycStepOneNotifier>()->phoneNumber();
        QCOMPARE(lastBody(sim(), kSelect),
                 (QJsonObject{{"accountNumber", phone}, {"isPhone", true}}));
        // The phone choice reports Phonenumber with length 10, the length of the phone.
        QCOMPARE(
            eventsOf(*m_module),
            (QStringList{eventText("REGISTER_ESODEP_NUMBER_INPUT", "lucky_account", "10"),
                         eventText("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ", "Phonenumber", "10")}));
        QCOMPARE(opened(FlowPage::StepThree), 1);
    }

    void choosingANumberSendsWhetherItIsPaid_data() {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("paid");
        // paid is no for fees that read as zero, 0 and 0.0, and yes for anything else, including
        // text that is not a number.
        QTest::newRow("0") << "0"
                           << "no";
        QTest::newRow("0.0") << "0.0"
                             << "no";
        QTest::newRow("15000") << "15000"
                               << "yes";
        QTest::newRow("not a number") << "abc"
                                      << "yes";
    }
    void choosingANumberSendsWhetherItIsPaid() {
        QFETCH(QString, fee);
        QFETCH(QString, paid);
        sim().script(kSearch, answerWith(searchAnswer(
                                  {{4, "1234", fee, "50000"}, {4, "2234", "0", "50000"}})));
        // Both numbers end in 34, so the first row is 1234 carrying the fee under test.
        searchFor("34");
        // Host calls from the search are cleared so that only the choice's single event is
        // compared.
        m_module->host().clear();
        auto run = start(m_notifier->selectSpecialAccount(m_notifier->accountList().first()));
        // While the call runs, the number being chosen is exposed.
        QCOMPARE(m_notifier->selectingAccountNumber(), "1234");
        run->result();
        QCOMPARE(lastBody(sim(), kSelect),
                 (QJsonObject{{"accountNumber", "1234"}, {"isPhone", false}}));
        QCOMPARE(eventsOf(*m_module), QStringList{"REGISTER_ESODEP_CHOOSE_ACCOUNT {\"dataArray\": "
                                                  "[{\"luckyaccount_paid\": \"" +
                                                  paid + "\"}]}"});
        // The step is cleared for a customer who comes back to it.
        QVERIFY(m_notifier->selectingAccountNumber().isEmpty());
        QVERIFY(m_notifier->accountList().isEmpty());
        QVERIFY(m_notifier->selectButtons().isEmpty());
        QCOMPARE(m_notifier->specialNumberType(), "SPECIAL_NUMBER_TYPE_PHONE_NUMBER");
        QVERIFY(m_notifier->tailNumber().isEmpty());
        QCOMPARE(opened(FlowPage::StepThree), 1);
    }

    void declineTakesNoSpecialNumber() {
        // The decline raises its own loading flag, separate from isLoading.
        auto run = start(m_notifier->uselectedSpecialAccount());
        QVERIFY(m_notifier->isLoadingUnselectedAccount());
        run->result();
        QVERIFY(!m_notifier->isLoadingUnselectedAccount());
        // The decline request goes out with an empty body.
        QVERIFY(sim().requests().last().path.endsWith(kDecline));
        QVERIFY(sim().requests().last().body.isEmpty());
        // Both decline events carry normal_account with an empty length.
        QCOMPARE(
            eventsOf(*m_module),
            (QStringList{eventText("REGISTER_ESODEP_NUMBER_INPUT", "normal_account", ""),
                         eventText("REGISTER_ESODEP_NUMBER_INPUT_INS_ADJ", "normal_account", "")}));
        QCOMPARE(opened(FlowPage::StepThree), 1);
    }

    void stepCodeDecidesTheNextPage_data() {
        QTest::addColumn<QString>("lastStep");
        QTest::addColumn<int>("page"); // -1: none
        const int none = -1;
        // Empty, 2-1, 3-0 and 3-2 lead to step three; 1-2 and 10 back to step two; 3-3 to four
        // point one; 4-1 and 4-2 to four point two; every other code opens nothing.
        QTest::newRow("empty") << "" << int(FlowPage::StepThree);
        QTest::newRow("1-2") << "1-2" << int(FlowPage::StepTwo);
        QTest::newRow("10") << "10" << int(FlowPage::StepTwo);
        QTest::newRow("2-1") << "2-1" << int(FlowPage::StepThree);
        QTest::newRow("3-0") << "3-0" << int(FlowPage::StepThree);
        QTest::newRow("3-2") << "3-2" << int(FlowPage::StepThree);
        QTest::newRow("3-3") << "3-3" << int(FlowPage::StepFourPointOne);
        QTest::newRow("3-4") << "3-4" << none;
        QTest::newRow("3") << "3" << none;
        QTest::newRow("4-1") << "4-1" << int(FlowPage::StepFourPointTwo);
        QTest::newRow("4-2") << "4-2" << int(FlowPage::StepFourPointTwo);
        QTest::newRow("4-3") << "4-3" << none;
        QTest::newRow("5") << "5" << none;
        QTest::newRow("letter") << "a" << none;
    }
    void stepCodeDecidesTheNextPage() {
        QFETCH(QString, lastStep);
        QFETCH(int, page);
        const auto expected =
            page < 0 ? std::optional<FlowPage>() : std::optional<FlowPage>(FlowPage(page));
        // pageAfterChoice is checked directly first, then the same code through a full decline.
        QCOMPARE(EKycStepTwoNotifier::pageAfterChoice(lastStep), expected);

        m_notifier->setLastStep(lastStep);
        m_notifier->setSpecialNumberType(EKycStepTwoNotifier::kTailNumberType);
        // Tail mode with an ending, so the test can see both reset after the decline.
        m_notifier->setTailNumber("686");
        await(m_notifier->uselectedSpecialAccount());
        const auto& entries = m_module->navigator().entries();
        // Exactly one entry, of kind Page, when a page is expected, and none otherwise.
        QCOMPARE(entries.size(), page < 0 ? 0 : 1);
        if (page >= 0) {
            QVERIFY(test::shows(entries.first(), FlowPage(page)));
            QCOMPARE(entries.first()->kind(), NavigatorEntry::Page);
        }
        // A return to step two is pushed with an empty lastStep property.
        if (expected == FlowPage::StepTwo)
            QCOMPARE(entries.first()->properties().value("lastStep"), QVariant(QString()));
        // Whether or not a page opened, the step starts afresh and keeps its code.
        QCOMPARE(m_notifier->lastStep(), lastStep);
        QVERIFY(m_notifier->tailNumber().isEmpty());
        QCOMPARE(m_notifier->specialNumberType(), "SPECIAL_NUMBER_TYPE_PHONE_NUMBER");
    }

    // After a search with tab 1 chosen, switching to phone mode resets mode, ending, range, rows,
    // tabs and tab index with one changed.
    void switchingToThePhoneModeClearsTheSearch() {
        searchFor("6868686");
        m_notifier->setSelectedEKycStepTwoSelectButtonIndex(1);
        QSignalSpy changed(m_notifier, &EKycStepTwoNotifier::changed);
        m_notifier->clearSearchWhenSelectPhoneNumber();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_notifier->specialNumberType(), "SPECIAL_NUMBER_TYPE_PHONE_NUMBER");
        QVERIFY(m_notifier->tailNumber().isEmpty());
        QCOMPARE(m_notifier->selectedTailNumberType(), 0);
        QVERIFY(m_notifier->accountList().isEmpty());
        QVERIFY(m_notifier->selectButtons().isEmpty());
        QCOMPARE(m_notifier->selectedEKycStepTwoSelectButtonIndex(), 0);
    }

    // While a call that moves the step on runs (a number's choice, the phone number's choice,
    // the decline), the state refuses every input of the page, whatever brought it there (two
    // fingers lifted in one touch event, a list left open): no second such call starts and
    // nothing the page shows changes.
    void choosingRefusesThePageInputs_data() {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("input");
        // Every running call paired with every page input: 3 times 8 gives 24 rows.
        for (const char* running : {"choice", "phone choice", "decline"}) {
            for (const char* input : {"select", "decline", "search", "phone mode", "tail mode",
                                      "range", "tab", "ending"})
                QTest::addRow("%s, %s", running, input) << running << input;
        }
    }
    void choosingRefusesThePageInputs() {
        QFETCH(QString, running);
        QFETCH(QString, input);
        // Numbers in two groups, so tab 1 and row 1 exist for the select and tab inputs to aim at.
        sim().script(kSearch, answerWith(searchAnswer(
                                  {{4, "1234", "0", "50000"}, {5, "12345", "15000", "50000"}})));
        searchFor("34");
        // The request count after the search; the running call must add exactly one.
        const qsizetype requests = sim().requests().size();
        std::unique_ptr<test::TaskRun<bool>> run;
        if (running == "choice") {
            run = start(m_notifier->selectSpecialAccount(m_notifier->accountList().first()));
        } else if (running == "decline") {
            run = start(m_notifier->uselectedSpecialAccount());
        } else {
            // The mode as the radio row leaves it, the numbers found still listed.
            m_notifier->setSpecialNumberType(EKycStepTwoNotifier::kPhoneNumberType);
            // In phone mode the search goes straight to choosing the phone number, so this runs
            // the phone choice.
            run = start(m_notifier->searchSpecialAccount());
        }
        // isChoosing is raised while any of the three calls runs, before any input is tried.
        QVERIFY(m_notifier->isChoosing());
        // Everything the page shows as strings, so one comparison covers every piece of state at
        // once.
        const auto shown = [this] {
            return QStringList{m_notifier->specialNumberType(),
                               m_notifier->tailNumber(),
                               QString::number(m_notifier->selectedTailNumberType()),
                               QString::number(m_notifier->selectedEKycStepTwoSelectButtonIndex()),
                               QString::number(m_notifier->accountList().size()),
                               m_notifier->selectingAccountNumber(),
                               QString::number(m_notifier->isLoading()),
                               QString::number(m_notifier->isLoadingUnselectedAccount())};
        };
        const QStringList before = shown();
        if (input == "select")
            m_notifier->select(1);
        else if (input == "decline")
            m_notifier->decline();
        else if (input == "search")
            m_notifier->search();
        else if (input == "phone mode")
            m_notifier->choosePhoneNumberMode();
        else if (input == "tail mode")
            m_notifier->chooseTailNumberMode();
        else if (input == "range")
            m_notifier->chooseTailNumberType(3);
        else if (input == "tab")
            m_notifier->chooseSelectButton(1);
        else
            m_notifier->onTailNumberChanged("686868686");
        // No input changed any shown value while the call was running.
        QCOMPARE(shown(), before);
        run->result();
        // The running call's request alone.
        QCOMPARE(sim().requests().size(), requests + 1);
        // Even with a second input tried, step three opens only once.
        QCOMPARE(opened(FlowPage::StepThree), 1);
    }

    void failedCallsLowerEveryFlag_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QStringList>("toasts");
        // Failures without their own message show this generic text.
        const QString generic = ApiHelper::genericErrorText();
        const QList<std::pair<QString, QString>> actions{
            {"search", kSearch}, {"select", kSelect}, {"decline", kDecline}};
        for (const auto& [action, path] : actions) {
            // A FAIL reply shows its own message as one red toast.
            QTest::addRow("%s FAIL", qPrintable(action))
                << action << Fault::Fail << QStringList{"red: Số tài khoản không hợp lệ"};
            // A 500 gives two toasts with the generic text, red then normal.
            QTest::addRow("%s 500", qPrintable(action))
                << action << Fault::Http500 << QStringList{"red: " + generic, "normal: " + generic};
            QTest::addRow("%s HTML page", qPrintable(action))
                << action << Fault::HtmlPage << QStringList{"red: " + generic};
            QTest::addRow("%s dropped", qPrintable(action))
                << action << Fault::Dropped << QStringList{"red: " + generic};
        }
    }
    void failedCallsLowerEveryFlag() {
        QFETCH(QString, action);
        QFETCH(Fault, fault);
        QFETCH(QStringList, toasts);
        // One offered number is found first, so select has a row to choose.
        sim().script(kSearch, answerWith(searchAnswer({{4, "1234", "0", "50000"}})));
        searchFor("34");
        // The fault is scripted only on the path of the action under test, after the search has
        // already succeeded.
        const QString path = action == "search" ? kSearch : action == "select" ? kSelect : kDecline;
        sim::ScriptedReply reply;
        switch (fault) {
        case Fault::Fail:
            // A reply that reports failure with this message.
            reply.failMessage = "Số tài khoản không hợp lệ";
            break;
        case Fault::Http500:
            reply.httpStatus = 500;
            break;
        case Fault::HtmlPage:
            reply.httpStatus = 502;
            reply.rawBody = "<html>Bad gateway</html>";
            break;
        case Fault::Dropped:
            // The connection closes without any answer.
            reply.dropConnection = true;
            break;
        }
        sim().script(path, reply);
        // Host calls from the search are cleared, so the check below sees only events from the
        // failed call, and there must be none.
        m_module->host().clear();

        if (action == "search")
            await(m_notifier->searchSpecialAccount());
        else if (action == "select")
            await(m_notifier->selectSpecialAccount(m_notifier->accountList().first()));
        else
            await(m_notifier->uselectedSpecialAccount());

        // Every flag is down and no number is being chosen after any kind of failure.
        QVERIFY(!m_notifier->isLoading());
        QVERIFY(!m_notifier->isLoadingUnselectedAccount());
        QVERIFY(m_notifier->selectingAccountNumber().isEmpty());
        QCOMPARE(describe(m_module->toasts()), toasts);
        // The navigator holds as many entries as there are toasts, so no page was pushed beside
        // them.
        QVERIFY(m_module->navigator().entries().size() == toasts.size());
        QVERIFY(eventsOf(*m_module).isEmpty());
        // A failed search clears the previous results, while a failed choice or decline keeps
        // them.
        if (action == "search") {
            QVERIFY(m_notifier->accountList().isEmpty());
            QVERIFY(m_notifier->selectButtons().isEmpty());
        } else {
            // The offered numbers stay for another try.
            QCOMPARE(m_notifier->accountList().size(), 1);
        }
    }
};

// QTEST_MAIN runs the private slots in declaration order, with initTestCase first and
// cleanupTestCase last.
QTEST_MAIN(TestStepTwoNotifier)
#include "tst_step_two_notifier.moc"
