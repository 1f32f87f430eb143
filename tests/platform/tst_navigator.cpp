/*
 * Tests Navigator's stack of entries and the PageStage that mirrors it for a view. Each slot
 * builds a Navigator, or takes one from a TestModule when the loading overlay or platform is
 * needed, pushes entries of different kinds and checks what callers observe: results delivered to
 * awaiting tasks, routeEnded signals, entry order and the top page. The stage tests call attach(),
 * then entered() and left() the way a view reports a finished transition, and check rows and roles
 * in between. Deferred deletes are flushed with sendPostedEvents to see exactly when a page's
 * state object is freed.
 */
#include "platform/loading_overlay.h"
#include "platform/navigator.h"
#include "platform/page_stage.h"
#include "platform/platform_info.h"
#include "test_module.h"

#include <QSignalSpy>
#include <QTest>

using namespace ekyc;

namespace {
// Runs at once up to the co_await, so it is parked on the entry's result before the caller
// continues. When that result resolves it stores the value and sets the flag, so both pointers
// must stay valid until the entry ends.
QCoro::Task<> awaitResult(NavigatorEntry* entry, QVariant* out, bool* done) {
    *out = co_await entry->result();
    *done = true;
}
} // namespace

class TestNavigator : public QObject {
    Q_OBJECT

private slots:
    // The picker is pushed above a page so that popping it shows a single entry leaves the rest of
    // the stack alone.
    void popCompletesThePushWithItsResult() {
        Navigator navigator;
        navigator.push(NavigatorEntry::Page, "home");
        auto* picker = navigator.push(NavigatorEntry::FullScreenDialog, "picker");
        QVariant result;
        bool done = false;
        awaitResult(picker, &result, &done);
        QVERIFY(!done);
        // pop resumes the awaiting task synchronously: done is already true on the next line, with
        // the passed value and one entry left.
        navigator.pop(picker, QStringLiteral("79"));
        QVERIFY(done);
        QCOMPARE(result.toString(), "79");
        QCOMPARE(navigator.count(), 1);
    }

    // A removal by pointer targets that entry even when it is not on top; the toast above it
    // survives and the count drops from 3 to 2.
    void closingByIdentityLeavesATopToastAlone() {
        Navigator navigator;
        navigator.push(NavigatorEntry::Page, "home");
        auto* page = navigator.push(NavigatorEntry::Page, "camera");
        auto* toast = navigator.push(NavigatorEntry::Toast, "toast");
        QSignalSpy ended(page, &NavigatorEntry::routeEnded);
        navigator.remove(page);
        QCOMPARE(ended.size(), 1);
        // routeEnded's argument is false for a plain removal; the replacement test below expects
        // true.
        QCOMPARE(ended.first().first().toBool(), false);
        QVERIFY(navigator.contains(toast));
        QCOMPARE(navigator.count(), 2);
    }

    // The replaced entry's awaiter resumes with an invalid QVariant, not a value, and its
    // routeEnded carries true.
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
        // The home entry's pointer was not kept, so the expected list reads it back from
        // entries(); step_two sits at otp's old index, still below the toast.
        QCOMPARE(navigator.entries(),
                 (QList<NavigatorEntry*>{navigator.entries().first(), two, toast}));
        // topPage skips the toast on top and returns the newest Page.
        QCOMPARE(navigator.topPage(), two);
    }

    // Needs a TestModule because LoadingOverlay::current() and the module's navigator are shared
    // through it.
    void popUntilFirstAndBack() {
        test::TestModule module;
        Navigator& navigator = module.navigator();
        auto* home = navigator.push(NavigatorEntry::Page, "home");
        navigator.push(NavigatorEntry::Page, "a");
        auto* dialog = navigator.push(NavigatorEntry::Dialog, "dialog");
        QVERIFY(!navigator.back()); // modal dialogs are closed by their buttons only
        navigator.remove(dialog);
        LoadingOverlay::current().show();
        // A plain show() blocks back navigation until hide(), even with no dialog on top.
        QVERIFY(!navigator.back());
        LoadingOverlay::current().hide();
        // A page waiting for its data may be left; its overlay goes with it, not a later one.
        auto* waiting = navigator.push(NavigatorEntry::Page, "waiting");
        QObject waitingPage;
        // showLeavable ties the overlay to an owner, which is what lets back() pop the waiting
        // page here.
        LoadingOverlay::current().showLeavable(&waitingPage);
        QVERIFY(navigator.back());
        QVERIFY(!navigator.contains(waiting));
        QObject nextPage;
        LoadingOverlay::current().showLeavable(&nextPage);
        // Releasing the owner of the page already left does not hide the overlay nextPage still
        // holds; it stays visible until every owner has released it.
        LoadingOverlay::current().release(&waitingPage);
        QVERIFY(LoadingOverlay::current().isVisible());
        LoadingOverlay::current().release(&nextPage);
        QVERIFY(!LoadingOverlay::current().isVisible());
        // Pops "a"; the following back() fails because only home is left.
        QVERIFY(navigator.back());
        QVERIFY(!navigator.back()); // the first page stays
        navigator.push(NavigatorEntry::Page, "b");
        navigator.push(NavigatorEntry::Toast, "toast");
        // popUntilFirst removes every entry above the first, the toast included.
        navigator.popUntilFirst();
        QCOMPARE(navigator.entries(), QList<NavigatorEntry*>{home});
    }

    // The state passed to push belongs to the entry: after removal it is freed by deferred
    // deletion, so the QPointer only turns null once those events have been flushed.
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

    // firstVisibleIndex is the lowest entry still drawn: step_two at 1 covers home, and a
    // SeeThrough entry plus a Dialog above it keep index 1 visible.
    void seeThroughPagesKeepThePageBelowVisible() {
        Navigator navigator;
        navigator.push(NavigatorEntry::Page, "home");
        navigator.push(NavigatorEntry::Page, "step_two");
        QCOMPARE(navigator.firstVisibleIndex(), 1);
        navigator.push(NavigatorEntry::SeeThrough, "fees");
        navigator.push(NavigatorEntry::Dialog, "dialog");
        QCOMPARE(navigator.firstVisibleIndex(), 1);
    }

    // Without a view the stage follows the stack at once and nothing is kept.
    void stageWithoutAViewFollowsTheStackAtOnce() {
        // No attach() here, so the stage's rows are added and dropped in the same call as the
        // stack change.
        Navigator navigator;
        PageStage& stage = *navigator.stage();
        navigator.push(NavigatorEntry::Page, "home");
        QPointer<QObject> state = new QObject;
        auto* page = navigator.push(NavigatorEntry::Page, "page", {}, state);
        QCOMPARE(stage.count(), 2);
        QVERIFY(stage.settled());
        QCOMPARE(stage.firstVisibleIndex(), 1);
        navigator.remove(page);
        QCOMPARE(stage.count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(state.isNull());
    }

    // With a view, the stack changes at once (results, top page) while the view plays the
    // transitions: the page below stays drawn under an opening page, and a closed page and its
    // state stay until the view has played it out.
    void stageKeepsComingAndGoingPagesForTheirTransition() {
        Navigator navigator;
        PageStage& stage = *navigator.stage();
        // From attach() on, the stage holds rows for entering and leaving pages until entered() or
        // left() is called for them.
        stage.attach();
        auto* home = navigator.push(NavigatorEntry::Page, "home");
        QVERIFY(stage.settled()); // the first page appears without a transition
        QPointer<QObject> state = new QObject;
        auto* page = navigator.push(NavigatorEntry::Page, "page", {}, state);
        QCOMPARE(navigator.top(), page);
        QVERIFY(!stage.settled());
        // While "page" enters, home at row 0 is still drawn, but only row 1 is live.
        QCOMPARE(stage.firstVisibleIndex(), 0); // still drawn, as a picture
        QCOMPARE(stage.firstLiveIndex(), 1);
        QVERIFY(stage.data(stage.index(1), PageStage::EnteringRole).toBool());
        stage.entered(page);
        QVERIFY(stage.settled());
        QCOMPARE(stage.firstVisibleIndex(), 1);

        QVariant result;
        bool done = false;
        awaitResult(page, &result, &done);
        // The result reaches the awaiter and the stack shrinks at once, while the stage keeps row
        // 1 marked leaving and no longer stacked.
        navigator.pop(page, 7);
        QVERIFY(done);
        QCOMPARE(navigator.entries(), QList<NavigatorEntry*>{home});
        QCOMPARE(stage.count(), 2);
        QVERIFY(stage.data(stage.index(1), PageStage::LeavingRole).toBool());
        QVERIFY(!stage.data(stage.index(1), PageStage::StackedRole).toBool());
        QCOMPARE(stage.firstVisibleIndex(), 0);
        QCOMPARE(stage.firstLiveIndex(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The state survives the flush because the leaving row still holds its entry.
        QVERIFY(!state.isNull());
        // left() drops the row and settles the stage; the next flush frees the state.
        stage.left(page);
        QCOMPARE(stage.count(), 1);
        QVERIFY(stage.settled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(state.isNull());
        stage.detach();
    }

    // A replaced page stays under its replacement until that one stands; detaching the view
    // lets go of everything still moving.
    void replacedPageStaysUntilItsReplacementStands() {
        // Replacing the entered otp page makes three stage rows: home, otp and step_two.
        Navigator navigator;
        PageStage& stage = *navigator.stage();
        stage.attach();
        navigator.push(NavigatorEntry::Page, "home");
        QPointer<QObject> otpState = new QObject;
        auto* otp = navigator.push(NavigatorEntry::Page, "otp", {}, otpState);
        stage.entered(otp);
        auto* two = navigator.pushReplacement(otp, NavigatorEntry::Page, "step_two");
        QCOMPARE(navigator.count(), 2);
        QCOMPARE(stage.count(), 3);
        QCOMPARE(stage.data(stage.index(1), PageStage::EntryRole).value<NavigatorEntry*>(), otp);
        // The replaced row is not marked leaving; it stays as it is under its replacement.
        QVERIFY(!stage.data(stage.index(1), PageStage::LeavingRole).toBool()); // unchanged
        // Once step_two has entered, otp's row goes and its state is freed on the next flush.
        stage.entered(two);
        QCOMPARE(stage.count(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(otpState.isNull());

        QPointer<QObject> leavingState = new QObject;
        auto* leaving = navigator.push(NavigatorEntry::Page, "page", {}, leavingState);
        // The removed page's row stays as leaving, so the stage is not settled until detach()
        // drops it.
        navigator.remove(leaving);
        QVERIFY(!stage.settled());
        stage.detach();
        QVERIFY(stage.settled());
        QCOMPARE(stage.count(), 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(leavingState.isNull());
    }

    // Expected transition name and duration in ms per entry kind and platform; an empty name with
    // 0 marks kinds the stage does not animate.
    void transitionsByKindAndPlatform_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ios");
        QTest::addColumn<QString>("transition");
        QTest::addColumn<int>("duration");
        QTest::newRow("page, iOS") << int(NavigatorEntry::Page) << true << "slide" << 300;
        QTest::newRow("page, Android") << int(NavigatorEntry::Page) << false << "zoom" << 300;
        QTest::newRow("full-screen dialog page, iOS")
            << int(NavigatorEntry::FullScreenDialog) << true << "slideUp" << 300;
        QTest::newRow("full-screen dialog page, Android")
            << int(NavigatorEntry::FullScreenDialog) << false << "zoom" << 300;
        QTest::newRow("dialog") << int(NavigatorEntry::Dialog) << true << "fade" << 150;
        // The fee table: 300 ms each way that show it unchanged.
        QTest::newRow("see-through") << int(NavigatorEntry::SeeThrough) << false << "hold" << 300;
        QTest::newRow("toast") << int(NavigatorEntry::Toast) << true << "" << 0;
        QTest::newRow("bottom sheet") << int(NavigatorEntry::BottomSheet) << false << "" << 0;
    }
    // The platform is set before the Navigator is built, so the transition on row 1 is chosen for
    // the row's kind and platform.
    void transitionsByKindAndPlatform() {
        QFETCH(int, kind);
        QFETCH(bool, ios);
        QFETCH(QString, transition);
        QFETCH(int, duration);
        test::TestModule module;
        module.platform().setIOS(ios);
        Navigator navigator;
        PageStage& stage = *navigator.stage();
        stage.attach();
        navigator.push(NavigatorEntry::Page, "home");
        auto* entry = navigator.push(NavigatorEntry::Kind(kind), "entry");
        QCOMPARE(stage.data(stage.index(1), PageStage::TransitionRole).toString(), transition);
        QCOMPARE(stage.data(stage.index(1), PageStage::DurationRole).toInt(), duration);
        // What draws its own coming and going is neither held nor waited for.
        QCOMPARE(stage.settled(), transition.isEmpty());
        stage.entered(entry);
        navigator.remove(entry);
        // For an animated kind the removed row stays leaving (2 rows) because left() is never
        // called; detach() releases it. A kind with no transition leaves only home.
        QCOMPARE(stage.count(), transition.isEmpty() ? 1 : 2);
        stage.detach();
    }
};

QTEST_GUILESS_MAIN(TestNavigator)
#include "tst_navigator.moc"
