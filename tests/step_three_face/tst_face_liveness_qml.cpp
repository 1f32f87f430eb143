/*
 * Drives the face liveness pages of a QML scene, using a simulated camera that replays one written
 * scene image and a simulated service whose liveness upload is scripted to fail. The first
 * recording must bring up an error dialog; a "Thử lại" tap then resets the page, and a second
 * recording must reach step 4.1. Time moves only through TestModule::advance, while verdicts and
 * uploads are awaited in real time. The shared liveness notifier lives in AppScope, which is reset
 * before the scene is built and again after it has been torn down.
 */
#include "face_scene.h"
#include "helpers/app_data.h"
#include "main/app_scope.h"
#include "main/flow_pages.h"
#include "qml_scene.h"
#include "service_fixture.h"
#include "step_three/ekyc_step_three_liveness_notifier.h"
#include "step_three/liveness_pages.h"
#include "test_module.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ekyc;
using namespace ekyc::test;

// The face pages drawn by the module's root, driven by taps in virtual time: the instruction
// page, a failed upload answered with "Thử lại" on the dialog, then a recording that passes.
class TestFaceLivenessQml : public QObject {
    Q_OBJECT

    ServiceFixture m_service;
    // Holds the written scene image for the whole test case.
    QTemporaryDir m_dir;
    // Path from writeFaceScene in initTestCase; it is empty if writing failed.
    QString m_scene;

    // Looked up anew on each call, since the test resets AppScope between runs.
    static EKycStepThreeLivenessNotifier& notifier() {
        return *AppScope::instance().get<EKycStepThreeLivenessNotifier>();
    }

    // Returns an empty string when the named item is absent, so a missing item fails the caller's
    // comparison instead of being dereferenced.
    static QString textOf(QmlScene& scene, const char* name) {
        QQuickItem* item = scene.find(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }

    // Feeds frames until a valid verdict activates the record button (the camera films on
    // while the check judges), then films 7 seconds and lets the upload be judged.
    static void recordThroughTheButton(TestModule& module, QmlScene& scene) {
        // Each verdict adds one logged line with this name, so a rising count means a new verdict
        // arrived.
        const auto verdicts = [&module] {
            return module.lines().count(QStringLiteral("onFaceLivenessCallback"));
        };
        // Runs at most 10 rounds of 300 ms of virtual time, each waiting up to 20 s of real time
        // for one more verdict; if the state turns 1 after the third verdict, the loop stops after
        // three rounds.
        for (int i = 0; i < 10 && notifier().captureButtonState() != 1; ++i) {
            const qsizetype before = verdicts();
            module.advance(300);
            // A failed QVERIFY here returns only from this helper, so callers check
            // QTest::currentTestFailed afterwards.
            QVERIFY(module.waitWhileTimeRuns([&] { return verdicts() > before; }, 20000));
        }
        QCOMPARE(notifier().captureButtonState(), 1);
        scene.tap(scene.find(QStringLiteral("recordButton")));
        // A zero step lets the tap's queued work run without moving time, so the countdown still
        // reads the full 00:07.
        module.advance(0);
        QCOMPARE(textOf(scene, "countdown"), QStringLiteral("00:07"));
        module.advance(7000);
        QCOMPARE(textOf(scene, "countdown"), QStringLiteral("00:00"));
        // The extra second past the countdown lets the upload start before the real-time wait
        // below.
        module.advance(1000);
        // Judged: step 4.1 opened, or a dialog says why not.
        QVERIFY(QTest::qWaitFor(
            [&scene] {
                return scene.navigator().top()->kind() == NavigatorEntry::Dialog ||
                       scene.navigator().top()->component() ==
                           flowPageUrl(FlowPage::StepFourPointOne);
            },
            20000));
    }

private slots:
    void initTestCase() {
        if (!faceModelsBuilt())
            QSKIP("the face-detector asset was not built (run scripts/install-deps)");
        // Started once for all tests and stopped in cleanupTestCase.
        m_service.start();
        m_scene = writeFaceScene(QDir(m_dir.path()));
        QVERIFY(!m_scene.isEmpty());
    }

    void cleanupTestCase() { m_service.stop(); }

    void retryOnTheDialogThenSuccess() {
        TestModule module;
        module.cameras().setCameras({{QStringLiteral("0"), LensDirection::Back, 90},
                                     {QStringLiteral("1"), LensDirection::Front, 270}});
        // The one image is replayed as frames at 10 per second, so each 300 ms step yields about
        // three frames.
        module.cameras().setImageFiles({m_scene});
        module.cameras().setFramesPerSecond(10);
        AppScope::instance().reset();
        m_service.trust();
        sim::ScriptedReply reply;
        // The first liveness upload fails with this message, which the dialog must later show.
        reply.failMessage = QStringLiteral("Video không hợp lệ");
        m_service.sim().script(QStringLiteral("user-api/lead-auth/private/api/pid/liveness"),
                               reply);
        {
            QmlScene scene;
            QVERIFY(scene.start());
            AppData::instance().setValue(
                QStringLiteral("JWT"),
                m_service.sim().createLead({.phone = QStringLiteral("0912345678"),
                                            .pid = QStringLiteral("012345678901"),
                                            .lastStep = QStringLiteral("3-2")}));
            // The token is stored under JWT before the instruction page opens.
            openLivenessInstruction(scene.navigator());
            module.advance(0);
            scene.tap(scene.find(QStringLiteral("startButton")));
            // 600 ms of virtual time lets the preview appear after the start tap.
            module.advance(600);
            QVERIFY(scene.find(QStringLiteral("preview")));
            QCOMPARE(textOf(scene, "livenessMessage"),
                     QStringLiteral("Vui lòng đưa mặt vào khung hình"));

            recordThroughTheButton(module, scene);
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY(scene.find(QStringLiteral("livenessErrorDialog")));
            QCOMPARE(textOf(scene, "dialogMessage"), QStringLiteral("Video không hợp lệ"));
            // The spinner stays present behind the error dialog.
            QVERIFY(scene.find(QStringLiteral("processingSpinner")));

            scene.tap(scene.find(QStringLiteral("action_Thử lại")));
            module.advance(0);
            QVERIFY(!scene.find(QStringLiteral("livenessErrorDialog")));
            module.advance(600);
            // After the retry, the button is inactive again and the countdown is back to 00:07, so
            // the second recording starts from scratch.
            QCOMPARE(notifier().captureButtonState(), 0);
            QCOMPARE(textOf(scene, "countdown"), QStringLiteral("00:07"));

            recordThroughTheButton(module, scene);
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE(scene.navigator().topPage()->component(),
                         flowPageUrl(FlowPage::StepFourPointOne));
            // Event names are gathered in call order, so the comparison checks both the set and
            // the order, including the retry event between the two recordings.
            QStringList events;
            for (const auto& call : module.host().callsOn(QStringLiteral("event")))
                events.append(call.method);
            QCOMPARE(events, (QStringList{"REGISTER_eKYC_VIDEO_START", "reg_ekyc_liveness_start",
                                          "REGISTER_eKYC_VIDEO_RETRY", "REGISTER_eKYC_VIDEO"}));
            // Any QML warning logged during the run fails the test and prints its text.
            QVERIFY2(scene.firstWarning().isEmpty(), qPrintable(scene.firstWarning()));
        }
        // The pages go with the scene; their cameras are let go before the camera service.
        module.advance(0);
        // Deferred deletions are flushed twice, each after a zero-length time step, so objects
        // queued while the first batch is deleted are also gone before the scope reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        module.advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Leaves no singletons from this test for a later one.
        AppScope::instance().reset();
    }
};

// QTEST_MAIN builds the application and runs the private slots in declaration order.
QTEST_MAIN(TestFaceLivenessQml)
#include "tst_face_liveness_qml.moc"
