#include "platform/loading_overlay.h"
#include "platform/navigator.h"
#include "test_module.h"

#include <QSignalSpy>
#include <QTest>

using namespace ekyc;

namespace {
QCoro::Task<> awaitResult(NavigatorEntry* entry, QVariant* out, bool* done) {
    *out = co_await entry->result();
    *done = true;
}
} // namespace

class TestNavigator : public QObject {
    Q_OBJECT

private slots:
    void popCompletesThePushWithItsResult() {
        Navigator navigator;
        navigator.push(NavigatorEntry::Page, "home");
        auto* picker = navigator.push(NavigatorEntry::FullScreenDialog, "picker");
        QVariant result;
        bool done = false;
        awaitResult(picker, &result, &done);
        QVERIFY(!done);
        navigator.pop(picker, QStringLiteral("79"));
        QVERIFY(done);
        QCOMPARE(result.toString(), "79");
        QCOMPARE(navigator.count(), 1);
    }

    void closingByIdentityLeavesATopToastAlone() {
        Navigator navigator;
        navigator.push(NavigatorEntry::Page, "home");
        auto* page = navigator.push(NavigatorEntry::Page, "camera");
        auto* toast = navigator.push(NavigatorEntry::Toast, "toast");
        QSignalSpy ended(page, &NavigatorEntry::routeEnded);
        navigator.remove(page);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), false);
        QVERIFY(navigator.contains(toast));
        QCOMPARE(navigator.count(), 2);
    }

    void replacementTakesThePlaceAndEndsTheOldRoute() {
        Navigator navigator;
        navigator.push(NavigatorEntry::Page, "home");
        auto* otp = navigator.push(NavigatorEntry::Page, "otp");
        auto* toast = navigator.push(NavigatorEntry::Toast, "toast");
        QVariant result;
        bool done = false;
        awaitResult(otp, &result, &done);
        QSignalSpy ended(otp, &NavigatorEntry::routeEnded);
        auto* two = navigator.pushReplacement(otp, NavigatorEntry::Page, "step_two");
        QVERIFY(done);
        QVERIFY(!result.isValid());
        QCOMPARE(ended.first().first().toBool(), true);
        QCOMPARE(navigator.entries(),
                 (QList<NavigatorEntry*>{navigator.entries().first(), two, toast}));
        QCOMPARE(navigator.topPage(), two);
    }

    void popUntilFirstAndBack() {
        test::TestModule module;
        Navigator& navigator = module.navigator();
        auto* home = navigator.push(NavigatorEntry::Page, "home");
        navigator.push(NavigatorEntry::Page, "a");
        auto* dialog = navigator.push(NavigatorEntry::Dialog, "dialog");
        QVERIFY(!navigator.back()); // modal dialogs are closed by their buttons only
        navigator.remove(dialog);
        LoadingOverlay::current().show();
        QVERIFY(!navigator.back());
        LoadingOverlay::current().hide();
        // A page waiting for its data may be left; its overlay goes with it, not a later one.
        auto* waiting = navigator.push(NavigatorEntry::Page, "waiting");
        QObject waitingPage;
        LoadingOverlay::current().showLeavable(&waitingPage);
        QVERIFY(navigator.back());
        QVERIFY(!navigator.contains(waiting));
        QObject nextPage;
        LoadingOverlay::current().showLeavable(&nextPage);
        LoadingOverlay::current().release(&waitingPage);
        QVERIFY(LoadingOverlay::current().isVisible());
        LoadingOverlay::current().release(&nextPage);
        QVERIFY(!LoadingOverlay::current().isVisible());
        QVERIFY(navigator.back());
        QVERIFY(!navigator.back()); // the first page stays
        navigator.push(NavigatorEntry::Page, "b");
        navigator.push(NavigatorEntry::Toast, "toast");
        navigator.popUntilFirst();
        QCOMPARE(navigator.entries(), QList<NavigatorEntry*>{home});
    }

    void pageStateLivesAndDiesWithItsEntry() {
        Navigator navigator;
        navigator.push(NavigatorEntry::Page, "home");
        QPointer<QObject> state = new QObject;
        auto* entry = navigator.push(NavigatorEntry::Page, "page", {}, state);
        QCOMPARE(entry->state(), state.data());
        navigator.remove(entry);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(state.isNull());
    }

    void seeThroughPagesKeepThePageBelowVisible() {
        Navigator navigator;
        navigator.push(NavigatorEntry::Page, "home");
        navigator.push(NavigatorEntry::Page, "step_two");
        QCOMPARE(navigator.firstVisibleIndex(), 1);
        navigator.push(NavigatorEntry::SeeThrough, "fees");
        navigator.push(NavigatorEntry::Dialog, "dialog");
        QCOMPARE(navigator.firstVisibleIndex(), 1);
    }
};

QTEST_GUILESS_MAIN(TestNavigator)
#include "tst_navigator.moc"
