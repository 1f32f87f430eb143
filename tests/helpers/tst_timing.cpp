/*
 * Checks the module's timed helpers against TestModule's fake clock, which moves only when
 * advance() is called and reads back through nowMs(). Throttler runs the first call and drops the
 * ones inside its window. Debouncer runs only the last of a burst, after a quiet spell.
 * AppFunc::setTimeout runs once after its delay, and ToastHelper closes its toast after 1200 ms
 * without touching pages pushed around it. Ending the ModuleRun cancels every wait still pending,
 * while waits started afterwards run normally.
 */
#include "helpers/app_func.h"
#include "helpers/module_run.h"
#include "helpers/throttler.h"
#include "helpers/toast_helper.h"
#include "test_module.h"
#include "utils/debouncer.h"

#include <QTest>

using namespace ekyc;

class TestTiming : public QObject {
    Q_OBJECT

private slots:
    void throttleDropsCallsInsideTheWindow_data() {
        QTest::addColumn<QList<int>>("calls");
        QTest::addColumn<QList<int>>("runs");
        // Window of 300 ms from 0: the call at 100 falls inside and is dropped, the one at 350
        // runs.
        QTest::newRow("second call inside, third after")
            << QList<int>{0, 100, 350} << QList<int>{0, 350};
        // A call at exactly 300 runs, so the window covers 0 to 299 only.
        QTest::newRow("call exactly when the window ends")
            << QList<int>{0, 300} << QList<int>{0, 300};
        // Dropped calls do not extend the window: 0 runs, 120 and 240 are dropped, 360 runs and
        // opens 360–659, so 480 and 600 are dropped.
        QTest::newRow("calls every 120 ms")
            << QList<int>{0, 120, 240, 360, 480, 600} << QList<int>{0, 360};
    }
    void throttleDropsCallsInsideTheWindow() {
        QFETCH(QList<int>, calls);
        QFETCH(QList<int>, runs);
        test::TestModule module;
        Throttler throttler(300);
        QList<int> ran;
        for (int at : calls) {
            // Advances by the gap to reach each call's absolute time.
            module.timers().advance(at - module.timers().nowMs());
            throttler.run([&] { ran.append(int(module.timers().nowMs())); });
        }
        // Extra time afterwards shows that dropped calls are never run later.
        module.timers().advance(1000);
        QCOMPARE(ran, runs);
    }

    void throttleOpensNoWindowWhenTheActionFails() {
        test::TestModule module;
        Throttler throttler(300);
        // The action's exception reaches the caller, and no window is opened: a second call at the
        // same instant still runs.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 throttler.run([] { throw std::runtime_error("boom"); }));
        int runs = 0;
        throttler.run([&] { ++runs; });
        QCOMPARE(runs, 1);
    }

    void debounceRunsTheLastActionOnce() {
        test::TestModule module;
        Debouncer debouncer;
        QList<QPair<int, qint64>> runs;
        for (int i = 0; i < 3; ++i) {
            // Calls at 0, 500 and 1000 ms: each one restarts the wait, and only the last runs, at
            // 1000 + 700 = 1700.
            module.timers().advance(i == 0 ? 0 : 500);
            debouncer.run([&, i] { runs.append({i, module.timers().nowMs()}); });
        }
        module.timers().advance(5000);
        QCOMPARE(runs, (QList<QPair<int, qint64>>{{2, 1700}}));
    }

    void setTimeoutRunsOnceAfterTheDelay() {
        test::TestModule module;
        int runs = 0;
        AppFunc::setTimeout([&] { ++runs; }, 250);
        // At 249 ms nothing has run; the action runs on the 250th ms, and then never again.
        module.timers().advance(249);
        QCOMPARE(runs, 0);
        module.timers().advance(1);
        module.timers().advance(1000);
        QCOMPARE(runs, 1);
    }

    void toastClosesItselfAfter1200ms() {
        test::TestModule module;
        // Even an empty text shows a toast; the pair's flag is false for a plain toast and true
        // only for showError.
        ToastHelper::show("");
        QVERIFY(ToastHelper::isShowing());
        QCOMPARE(module.toasts(), (QList<QPair<QString, bool>>{{"", false}}));
        // Still up at 1199 ms, gone at 1200 ms.
        module.timers().advance(1199);
        QCOMPARE(module.toasts().size(), 1);
        module.timers().advance(1);
        QVERIFY(module.toasts().isEmpty());
        QVERIFY(!ToastHelper::isShowing());
    }

    void toastClosedByHandBeforeItsTimer() {
        test::TestModule module;
        ToastHelper::showError("Lỗi");
        module.timers().advance(500);
        NavigatorEntry* sheet = module.navigator().top();
        QCOMPARE(sheet->properties().value("error").toBool(), true);
        // The toast is closed by hand at 500 ms, and a page is pushed in its place.
        module.navigator().remove(sheet);
        QVERIFY(!ToastHelper::isShowing());
        NavigatorEntry* page = module.navigator().push(NavigatorEntry::Page, "page");
        // At 1200 ms the toast's timer fires, and it must not remove the page now on top.
        module.timers().advance(700);
        QVERIFY(module.navigator().contains(page));
    }

    void twoToastsBothClose() {
        test::TestModule module;
        // The error toast is shown at 0 and the plain one at 10, so their timers fire at 1200 and
        // 1210.
        ToastHelper::showError("Đã có lỗi xảy ra vui lòng thử lại sau");
        module.timers().advance(10);
        ToastHelper::show("Đã có lỗi xảy ra vui lòng thử lại sau");
        QCOMPARE(module.toasts().size(), 2);
        module.timers().advance(1190);
        // The first timer closes the lower, first toast; the second one is still up.
        QCOMPARE(module.toasts(),
                 (QList<QPair<QString, bool>>{{"Đã có lỗi xảy ra vui lòng thử lại sau", false}}));
        QVERIFY(!ToastHelper::isShowing());
        // The second toast's timer fires at 1210 and closes it too.
        module.timers().advance(10);
        QVERIFY(module.toasts().isEmpty());
    }

    void toastTimerLeavesAPageOpenedAboveIt() {
        test::TestModule module;
        ToastHelper::show("Có lỗi xảy ra, vui lòng thử lại sau");
        // A dialog pushed above the toast stays when the toast's timer removes the toast.
        NavigatorEntry* dialog = module.navigator().push(NavigatorEntry::Dialog, "dialog");
        module.timers().advance(1200);
        QVERIFY(module.navigator().contains(dialog));
        QVERIFY(module.toasts().isEmpty());
    }

    // A wait started for one customer is over for good once the module closes or starts again:
    // its action does not run for the next customer.
    void delaysOfAnEndedRunDoNothing() {
        test::TestModule module;
        int runs = 0;
        Debouncer debouncer;
        debouncer.run([&] { ++runs; });
        AppFunc::setTimeout([&] { ++runs; }, 300);
        module.timers().advance(100);
        // Ends the run while the debounced action and the 300 ms timeout are both still waiting.
        ModuleRun::instance().end();
        module.timers().advance(5000);
        QCOMPARE(runs, 0);

        // The new run's own waits run as ever.
        debouncer.run([&] { ++runs; });
        // After the end, a debounce (700 ms) and a 300 ms timeout both run within the next 700 ms.
        AppFunc::setTimeout([&] { ++runs; }, 300);
        module.timers().advance(700);
        QCOMPARE(runs, 2);
    }
};

QTEST_GUILESS_MAIN(TestTiming)
#include "tst_timing.moc"
