#include "ekyc_otp/ekyc_otp_notifier.h"
#include "flow_test_support.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "main/ekyc_module.h"
#include "step_one/ekyc_step_one_notifier.h"
#include "test_module.h"
#include "waits.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace ekyc;
using namespace ekyc::test;

namespace {

QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// Drives the step-one page and the OTP page as a customer would: taps and key presses in a
// window showing the module's root view.
class TestStepOnePages : public QObject {
    Q_OBJECT

    test::ServiceFixture m_service;
    std::unique_ptr<test::TestModule> m_module;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_root = nullptr;
    QList<QQmlError> m_warnings;

    QQuickItem* item(const QString& name) { return findItem(m_root, name); }
    void tap(QQuickItem* target, QPointF at = {}) {
        QVERIFY(target);
        const QPointF local = at.isNull() ? QPointF(target->width() / 2, target->height() / 2) : at;
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, target->mapToScene(local).toPoint());
    }
    void type(const QString& keys) {
        for (QChar key : keys)
            QTest::keyClick(m_window.get(), key.toLatin1());
    }
    QString textOf(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString("<missing>");
    }

private slots:
    void initTestCase() {
        m_service.start();
        m_service.trust();
        AppScope::instance().reset();
        m_module = std::make_unique<test::TestModule>();
        // No settings: the banner then has no logo to download.
        m_module->host().fail("config", "set_config", "no settings in this test");
        bool started = false;
        [](bool* started) -> QCoro::Task<> {
            co_await EKycModule::instance().start();
            *started = true;
        }(&started);
        QTRY_VERIFY(started);

        m_engine = std::make_unique<QQmlEngine>();
        connect(m_engine.get(), &QQmlEngine::warnings, this,
                [this](const QList<QQmlError>& list) { m_warnings += list; });
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(390, 844);
        QQmlComponent component(m_engine.get(), EKycModule::rootUrl());
        m_root = qobject_cast<QQuickItem*>(component.create());
        QVERIFY2(m_root, qPrintable(component.errorString()));
        m_root->setParentItem(m_window->contentItem());
        m_root->setSize({390, 844});
        m_window->show();
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(item("stepOnePage"));
    }
    void cleanupTestCase() {
        delete m_root;
        m_window.reset();
        m_engine.reset();
        m_module.reset();
        AppScope::instance().reset();
        m_service.stop();
    }
    void cleanup() { QVERIFY2(m_warnings.isEmpty(), qPrintable(m_warnings.value(0).toString())); }

    // The text field inside one of the page's field components.
    QQuickItem* input(const QString& field) {
        QQuickItem* found = item(field);
        return found ? found->property("inputItem").value<QQuickItem*>() : nullptr;
    }
    QString errorOf(const QString& field) {
        QQuickItem* found = item(field);
        QQuickItem* line = found ? findItem(found, "errorLine") : nullptr;
        return line ? line->property("text").toString() : QString();
    }

    void stepOneFieldsAndSubmit() {
        // A short phone number shows its error once the field loses the focus.
        tap(input("phoneField"));
        type("091234");
        QCOMPARE(stepOne()->phoneNumber(), "091234");
        QCOMPARE(errorOf("phoneField"), QString());
        QQuickItem* body = item("pageBody");
        tap(body, {body->width() / 2, body->height() - 20});
        QTRY_COMPARE(errorOf("phoneField"), EKycStepOneNotifier::kPhoneError);

        // The tenth digit clears it at once.
        tap(input("phoneField"));
        type("5678");
        QCOMPARE(stepOne()->phoneNumber(), "0912345678");
        QTRY_COMPARE(errorOf("phoneField"), QString());
        QCOMPARE(input("phoneField")->property("text").toString(), "0912345678");

        // A ten-character identity-card number is refused on submit.
        tap(input("idField"));
        type("0123456789");
        tap(item("submitButton"));
        QTRY_COMPARE(errorOf("idField"), "Số CMND không đúng định dạng");
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), 0);

        tap(input("idField"));
        type("01");
        QCOMPARE(stepOne()->idNumber(), "012345678901");

        // The spinner shows exactly while the submit runs.
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script(kRegister, held);
        tap(item("submitButton"));
        QTRY_VERIFY(findItem(item("submitButton"), "buttonSpinner"));
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        tap(item("submitButton")); // ignored while loading
        // The OTP is sent for the numbers of the submit, and its page confirms them: the
        // fields take no editing meanwhile, neither the focused one nor another.
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        tap(input("phoneField"));
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        QVERIFY(test::frameDrawn(m_window.get()));
        QCOMPARE(stepOne()->idNumber(), "012345678901");
        QCOMPARE(stepOne()->phoneNumber(), "0912345678");
        m_service.sim().releaseHeld();
        QTRY_VERIFY(item("otpPage"));
        QCOMPARE(requestsTo(m_service.sim(), kRegister).size(), 1);
        QVERIFY(!stepOne()->isLoading());
    }

    void otpPageCodeCountdownAndBack() {
        QVERIFY(item("otpPage"));
        QVERIFY(textOf("otpIntroduction").contains("0912345678"));
        QVERIFY(!item("confirmButton")->property("enabled").toBool());

        // The first box has the focus; each digit moves it on.
        type("111111");
        QCOMPARE(otpState()->otp(), "111111");
        QVERIFY(item("confirmButton")->property("enabled").toBool());
        tap(item("confirmButton"));
        QTRY_COMPARE(otpState()->wrongOtpCount(), 1);
        QTRY_VERIFY(!otpState()->isLoading());
        // The rejected code is gone from the boxes as from the state; the button looks and
        // acts disabled until six digits are typed again, and typing starts in the first box.
        for (int box = 0; box < 6; ++box)
            QCOMPARE(textOf("otpBox" + QString::number(box)), QString());
        QQuickItem* confirm = item("confirmButton");
        QVERIFY(!confirm->property("enabled").toBool());
        QCOMPARE(confirm->property("color").value<QColor>(), QColor::fromRgba(0x4cc4c4c4));
        // The wrong-code toast goes first: while it is up, its barrier takes the tap.
        m_module->advance(ToastHelper::kDurationMs);
        QTRY_VERIFY(!ToastHelper::isShowing());
        QTRY_VERIFY(m_root->property("settled").toBool());
        QTRY_VERIFY(item("otpBox0")->hasActiveFocus());
        const qsizetype toasts = m_module->toasts().size();
        QVERIFY(!findItem(confirm, "buttonPressEffect"));
        QTest::mousePress(m_window.get(), Qt::LeftButton, {},
                          confirm->mapToScene(QPointF(confirm->width() / 2, 10)).toPoint());
        // The button takes the touch (it shows the press) and the keyboard stays open.
        QVERIFY(findItem(confirm, "buttonPressEffect"));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {},
                            confirm->mapToScene(QPointF(confirm->width() / 2, 10)).toPoint());
        QVERIFY(test::answersTaken());
        QCOMPARE(requestsTo(m_service.sim(), kConfirmOtp).size(), 1);
        QCOMPARE(m_module->toasts().size(), toasts);
        QVERIFY(item("otpBox0")->hasActiveFocus());
        type("2");
        QCOMPARE(textOf("otpBox0"), "2");
        QCOMPARE(otpState()->otp(), "2");
        QVERIFY(!item("confirmButton")->property("enabled").toBool());

        // The resend link wakes up once the countdown has run out (the toast's time has gone
        // from it).
        QVERIFY2(!textOf("otpCountdown").contains(" 0 "), qPrintable(textOf("otpCountdown")));
        tap(item("resendLink"));
        QCOMPARE(otpState()->resendOtpCount(), 0);
        m_module->advance(181000 - ToastHelper::kDurationMs);
        QTRY_VERIFY(textOf("otpCountdown").contains(" 0 "));
        tap(item("resendLink"));
        QCOMPARE(otpState()->resendOtpCount(), 1);
        QTRY_VERIFY(textOf("otpCountdown").contains(" 180 "));
        QTRY_COMPARE(requestsTo(m_service.sim(), kRegister).size(), 2);

        tap(item("backButton"));
        QTRY_VERIFY(item("stepOnePage"));
        QTRY_VERIFY(!item("otpPage"));
        QCOMPARE(otpState()->wrongOtpCount(), 0);
        QCOMPARE(otpState()->resendOtpCount(), 0);
    }

    void otpPageConfirmsAndResumes() {
        tap(item("submitButton"));
        QTRY_VERIFY(item("otpPage"));
        tap(item("otpBox0"));
        const QString code = QString::fromLatin1(sim::OnboardingSimulator::testOtp);
        type(code);
        sim::ScriptedReply held;
        held.hold = true;
        m_service.sim().script(kConfirmOtp, held);
        tap(item("confirmButton"));
        QTRY_COMPARE(m_service.sim().heldCount(), 1);
        // The confirmation carries the code of when it was sent: the boxes take no editing
        // meanwhile, in the box that had the focus nor in another.
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        tap(item("otpBox0"));
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        type("9");
        QVERIFY(test::frameDrawn(m_window.get()));
        QCOMPARE(otpState()->otp(), code);
        m_service.sim().releaseHeld();
        QTRY_VERIFY(item("stepTwoPage"));
        QTRY_VERIFY(!item("otpPage"));
    }
};

QTEST_MAIN(TestStepOnePages)
#include "tst_step_one_pages.moc"
