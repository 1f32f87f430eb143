/*
 * Draws individual step-four pages offscreen in a window and engine of their own, each given its
 * state object directly, and checks what they show against the service fixture's simulator. The
 * covered pages are the 4.2 services page, fee formatting, the confirmation and success pages with
 * the support link, and the contract web page. The fixture is started once. Each test then resets
 * AppScope and trusts the fixture again, so every test begins with fresh shared state. A custom
 * main initialises WebEngine before the application object is created.
 */
#include "../apis/service_fixture.h"
#include "helpers/app_data.h"
#include "main/app_scope.h"
#include "platform/navigator.h"
#include "step_four/ekyc_step_four_confirm_state.h"
#include "step_four/ekyc_step_four_notifier.h"
#include "step_four/ekyc_step_four_point_two_store.h"
#include "success/ekyc_success_state.h"
#include "test_module.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <QtWebEngineQuick>

#include <functional>
#include <memory>

using namespace ekyc;

namespace {

// Depth-first search by objectName that visits a parent before its children and returns the first
// match, or nullptr.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// One page of the module drawn in an offscreen window, with its state as the navigator gives it.
class PageView {
public:
    // Opens the page at a 390×844 phone size. pageState is passed as an initial property, so the
    // page's bindings see the state from their first evaluation. If creation fails, the errors are
    // printed and root() stays null, which each test checks.
    PageView(const QString& file, QObject* state) {
        m_window.resize(390, 844);
        QQmlComponent component(&m_engine, QUrl(Navigator::qmlUrl(file)));
        QObject* made =
            component.createWithInitialProperties({{"pageState", QVariant::fromValue(state)}});
        if (!made)
            qWarning() << component.errors();
        // A top object that is not a QQuickItem leaves m_root empty.
        m_root.reset(qobject_cast<QQuickItem*>(made));
        if (m_root) {
            // Parented to the window's content item so that it is drawn, and sized to the whole
            // window.
            m_root->setParentItem(m_window.contentItem());
            m_root->setSize(QSizeF(390, 844));
        }
        m_window.show();
    }
    QQuickItem* root() const { return m_root.get(); }
    QQuickItem* item(const QString& name) const { return findItem(m_root.get(), name); }

private:
    // Members are destroyed in reverse order: the root item goes first, then the window, and the
    // engine that created the item goes last.
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
};

} // namespace

class TestStepFourPages : public QObject {
    Q_OBJECT

    test::ServiceFixture m_fixture;
    QStringList m_warnings;

private slots:
    // The simulator is started once for the whole class.
    void initTestCase() { m_fixture.start(); }
    void cleanupTestCase() { m_fixture.stop(); }
    void init() {
        // Fresh singletons for each test, so loads and choices from one test do not reach the
        // next.
        AppScope::instance().reset();
        m_fixture.trust();
    }

    void servicesPageDrawsTheLoadedLead() {
        test::TestModule module;
        m_fixture.trust();
        // A lead whose last step is 4-1, so the 4.2 services page is the next page to load.
        AppData::instance().setValue(
            "JWT", m_fixture.sim().createLead(
                       {.phone = "0912345601", .pid = "012345678101", .lastStep = "4-1"}));
        // The test owns the returned store and deletes it at the end.
        auto* store = EKycStepFourPointTwoStore::opening();
        PageView view("step_four/EKycStepFourPointTwo", store);
        QVERIFY(view.root());
        auto* state = AppScope::instance().get<EKycStepFourNotifier>();
        // Both loads finish through the simulator; the lead is expected to offer two card
        // products.
        QTRY_VERIFY_WITH_TIMEOUT(state->isFourPointTwoLoaded() && state->cards().size() == 2,
                                 20000);
        QCOMPARE(store->feeText(), "Miễn phí");
        QVERIFY(view.item("cardTile_1"));
        QVERIFY(view.item("continueButton")->property("enabled").toBool());
        // No choice about opening a card has been made yet, so validation sets the card error that
        // the page shows.
        state->validateFourPointTwo();
        QCOMPARE(view.item("cardError")->property("text").toString(),
                 "Quý khách vui lòng lựa chọn mở thẻ hoặc không");
        delete store;
    }

    void feeText_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        // Only these rows show the free label; "0.0" is formatted as a number ("0 VND"), and text
        // that is not a number is shown as it is with the currency appended.
        QTest::newRow("free") << "0"
                              << "Miễn phí";
        QTest::newRow("empty") << ""
                               << "Miễn phí";
        // Digits are grouped in threes with no-break spaces (U+00A0): 1234567 becomes "1 234 567
        // VND".
        QTest::newRow("grouped") << "1234567"
                                 << "1\u00a0234\u00a0567 VND";
        QTest::newRow("zero written as a real") << "0.0"
                                                << "0 VND";
        QTest::newRow("not a number") << "abc"
                                      << "abc VND";
    }

    void feeText() {
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        QCOMPARE(EKycStepFourPointTwoStore::formatFee(amount, "VND"), shown);
    }

    // The confirmation page only needs to draw. The success answer's branch address and card
    // address differ only in letter case, so the success rows are expected to show the card
    // address once.
    void confirmationAndSuccessPagesDraw() {
        test::TestModule module;
        EKycStepFourConfirmState confirm;
        PageView confirmView("step_four/EKycStepFourConfirm", &confirm);
        QVERIFY(confirmView.item("confirmButton"));

        FinishResponseModel answer;
        answer.status = "SUCCESS";
        answer.data.fullName = "NGUYỄN VĂN AN";
        answer.data.fee = "50.000";
        answer.data.addressBranch = "12 PHỐ HÀNG BẠC";
        answer.data.addressReceiveCard = "12 phố hàng bạc";
        answer.data.cardName = "DEBIT_CLASSIC";
        EKycSuccessState success(answer);
        PageView successView("success/EKycSuccess", &success);
        QVERIFY(successView.item("loginButton"));
        QStringList labels;
        for (const QVariant& row : success.rows())
            labels.append(row.toMap().value("label").toString());
        QVERIFY(labels.contains("Phí mở tài khoản"));
        QVERIFY(labels.contains("Địa chỉ nhận thẻ"));
        QVERIFY(!labels.contains("Chi nhánh giao dịch")); // the same address in other letters
        // The list ends with a row that only adds space.
        QVERIFY(success.rows().last().toMap().value("gapOnly").toBool());

        // The help page, and the toast when it cannot be opened.
        success.openSupportLink();
        // module.urls() records launch requests instead of opening them, so the help address can
        // be compared exactly.
        QCOMPARE(module.urls().launched(), QList<QUrl>{QUrl(m_fixture.base() + "tutorial")});
        // Makes the next launch fail, which must raise one toast.
        module.urls().setCanLaunch(false);
        success.openSupportLink();
        QCOMPARE(test::describeToasts(module.toasts()),
                 QStringList{"normal: Lỗi không tìm thấy Đường dẫn"});
    }

    // A special number still to be paid for: the account the fee goes to, and the time left,
    // drawn between the fee and the separator, the time in the error colour.
    void successPageShowsThePaymentRows() {
        test::TestModule module;
        FinishResponseModel answer;
        answer.status = "SUCCESS";
        answer.data.fullName = "NGUYỄN VĂN AN";
        answer.data.accountNumber = "686868";
        answer.data.fee = "500.000";
        answer.data.van = "9704001234";
        answer.data.timeOfHolding = "30/12/2026 17:00";
        EKycSuccessState success(answer);
        // Separator rows have no label, so they are written as "--" to check where the separator
        // falls. The label with a trailing space is matched exactly as the page writes it.
        QStringList labels;
        for (const QVariant& row : success.rows())
            labels.append(row.toMap().value("separator").toBool()
                              ? "--"
                              : row.toMap().value("label").toString());
        QCOMPARE(labels.mid(0, 6),
                 (QStringList{"Họ và tên", "Số tài khoản", "Phí mở tài khoản",
                              "Số tài khoản thu phí", "Giao dịch cần thanh toán trước ", "--"}));
        PageView view("success/EKycSuccess", &success);
        QVERIFY(view.item("loginButton"));
        // Each value under its label, in its colour.
        QHash<QString, QPair<QString, QColor>> drawn;
        // Held in a std::function because the lambda calls itself.
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            QQuickItem* label = findItem(item, "labelText");
            QQuickItem* value = findItem(item, "valueText");
            // The pair is recorded only where the item is the label's direct parent. Further up
            // the tree, findItem would return the first row's label and value for every row. The
            // walk stops at the match, so each row is recorded once.
            if (label && value && label->parentItem() == item) {
                drawn.insert(
                    label->property("text").toString(),
                    {value->property("text").toString(), value->property("color").value<QColor>()});
                return;
            }
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(view.root());
        // Colours are compared as exact RGBA values; the time row is expected in a different
        // colour from the account row.
        QCOMPARE(drawn.value("Số tài khoản thu phí"),
                 (QPair<QString, QColor>{"9704001234", QColor::fromRgba(0xff2b343d)}));
        QCOMPARE(drawn.value("Giao dịch cần thanh toán trước "),
                 (QPair<QString, QColor>{"30/12/2026 17:00", QColor::fromRgba(0xffe10700)}));
    }

    void contractPageLoadsTheServicePage() {
        test::TestModule module;
        m_fixture.trust();
        const QString token = m_fixture.sim().createLead(
            {.phone = "0912345602", .pid = "012345678102", .lastStep = "4-2"});
        AppData::instance().setValue("JWT", token);
        EKycContractState contract;
        // The simulator's token contains only characters that need no encoding, so it appears raw
        // at the end.
        QVERIFY(contract.contractUrl().endsWith("contract?token=" + token));
        PageView view("step_four/EKycContract", &contract);
        QVERIFY(view.root());
        // The token must not appear in anything the page logged while it was built.
        QVERIFY(!module.lines().join('\n').contains(token));
        QObject* web = view.root()->property("webView").value<QObject*>();
        QVERIFY(web);
        QSignalSpy finished(web, SIGNAL(loadingChanged(QWebEngineLoadingInfo)));
        // loadingChanged fires when a load starts as well as when it ends, so the loop waits until
        // loading is over and progress reaches 100, allowing up to 30 s per signal.
        while (web->property("loading").toBool() || web->property("loadProgress").toInt() < 100)
            QVERIFY(finished.wait(30000));
        QCOMPARE(web->property("title").toString(), "Hợp đồng mở tài khoản");
    }
};

int main(int argc, char** argv) {
    // Must run before the QGuiApplication is constructed, which is why this file has its own main
    // instead of a test macro.
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    TestStepFourPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_step_four_pages.moc"
