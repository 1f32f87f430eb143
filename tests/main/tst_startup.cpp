#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "helpers/toast_helper.h"
#include "main/app_scope.h"
#include "main/ekyc_module.h"
#include "platform/loading_overlay.h"
#include "platform/page_stage.h"
#include "start_module.h"
#include "test_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace ekyc;

namespace {
class Counter : public QObject {
public:
    static inline int made = 0;

private:
    friend class ekyc::AppScope;
    Counter() { ++made; }
};

QQuickItem* findItem(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Runs a task of the simulated camera to its end on the module's clock.
template <class T> T finish(test::TestModule& module, QCoro::Task<T> task) {
    std::optional<T> value;
    [](QCoro::Task<T> task, std::optional<T>* value) -> QCoro::Task<> {
        value->emplace(co_await std::move(task));
    }(std::move(task), &value);
    for (int i = 0; i < 200 && !value; ++i)
        module.advance(1);
    if (!value)
        qFatal("a camera operation never ended");
    return *value;
}

void finish(test::TestModule& module, QCoro::Task<void> task) {
    finish(module, [](QCoro::Task<void> task) -> QCoro::Task<bool> {
        co_await std::move(task);
        co_return true;
    }(std::move(task)));
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void camerasAreListed() {
        test::TestModule module;
        const QList<CameraDescription> cameras{{"back", LensDirection::Back, 90},
                                               {"front", LensDirection::Front, 270}};
        module.cameras().setCameras(cameras);
        test::startModule();
        QCOMPARE(EKycModule::instance().cameras(), cameras);
        QVERIFY(module.lines().isEmpty());

        // A host that opens the module again, after it closed or not, finds the same cameras:
        // the next customer must reach identity capture as the first did.
        test::startModule();
        QCOMPARE(EKycModule::instance().cameras(), cameras);
        EKycModule::instance().closeView();
        test::startModule();
        QCOMPARE(EKycModule::instance().cameras(), cameras);
    }

    void cameraErrorIsPrintedAndStartUpGoesOn() {
        test::TestModule module;
        module.cameras().setFailure("CameraAccessDenied", "no access");
        test::startModule();
        QVERIFY(EKycModule::instance().cameras().isEmpty());
        QCOMPARE(module.lines(),
                 QStringList{"Error in fetching the cameras: CameraAccessDenied: no access"});
        QCOMPARE(AppConfig::instance().getBuildContext().navigator,
                 EKycModule::instance().navigator());
    }

    void startUpForgetsAnEarlierToken() {
        test::TestModule module;
        AppData::instance().setValue("JWT", "previous customer");
        test::startModule();
        QVERIFY(!AppData::instance().getValue("JWT"));
    }

    // A recording that was never uploaded (the module was killed in between) is private to the
    // user while it exists and gone once the module starts again.
    void recordingLeftBehindIsGoneAfterStartUp() {
        test::TestModule module;
        const CameraDescription camera{"front", LensDirection::Front, 270};
        module.cameras().setCameras({camera});
        auto controller = module.cameras().createController(camera, ResolutionPreset::Low, false);
        finish(module, controller->initialize());
        finish(module, controller->startVideoRecording());
        module.advance(500);
        const QString recording = finish(module, controller->stopVideoRecording());
        QVERIFY(QFile::exists(recording));
        const QFileInfo folder(QFileInfo(recording).absolutePath());
        QVERIFY(folder.absoluteFilePath() != QDir(QDir::tempPath()).absolutePath());
        // Owner and group/other bits only (the "user" bits mirror whoever runs the test).
        const auto modeOf = [](const QFileInfo& info) { return int(info.permissions()) & 0x7077; };
        QCOMPARE(modeOf(folder), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(modeOf(QFileInfo(recording)), int(QFile::ReadOwner | QFile::WriteOwner));
        controller.reset();

        test::startModule();
        QVERIFY(!QFile::exists(recording));
    }

    void scopeCreatesLazilyAndOnce() {
        AppScope::instance().reset();
        Counter::made = 0;
        AppScope::instance().declare<Counter>();
        QVERIFY(!AppScope::instance().exists<Counter>());
        QCOMPARE(Counter::made, 0);
        Counter* first = AppScope::instance().get<Counter>();
        QCOMPARE(AppScope::instance().get<Counter>(), first);
        QCOMPARE(Counter::made, 1);
        AppScope::instance().reset();
    }

    void rootDrawsTheHomeAndToasts() {
        test::TestModule module;
        test::startModule();
        QQmlEngine engine;
        QList<QQmlError> warnings;
        connect(&engine, &QQmlEngine::warnings, this,
                [&](const QList<QQmlError>& list) { warnings += list; });
        QQuickWindow window;
        window.resize(390, 844);
        QQmlComponent component(&engine, EKycModule::rootUrl());
        auto* root = qobject_cast<QQuickItem*>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        root->setSize({390, 844});
        window.show();
        QCOMPARE(AppConfig::instance().getBuildContext().navigator,
                 EKycModule::instance().navigator());
        ToastHelper::show("Xin chào");
        QTRY_VERIFY(findItem(root, "toastText"));
        QCOMPARE(findItem(root, "toastText")->property("text").toString(), "Xin chào");
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.value(0).toString()));
        delete root;
    }

    // A host that keeps the module's view and starts the module again: the earlier run's pages
    // leave the stack at once, a page that was still entering and the page it replaced
    // included, play their closing transition and are deleted after it.
    void pagesOfAnEarlierRunAreDeleted() {
        test::TestModule module;
        test::startModule();
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(390, 844);
        QQmlComponent component(&engine, EKycModule::rootUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        root->setSize({390, 844});
        window.show();
        Navigator* stack = EKycModule::instance().navigator();
        const QString page = Navigator::qmlUrl(QStringLiteral("main/EKycPlaceholderPage"));
        QPointer<NavigatorEntry> below = stack->push(NavigatorEntry::Page, page);
        QTRY_VERIFY(root->property("settled").toBool());
        QPointer<NavigatorEntry> replaced = stack->push(NavigatorEntry::Page, page);
        QTRY_VERIFY(root->property("settled").toBool());
        QPointer<NavigatorEntry> entering = stack->pushReplacement(replaced, NavigatorEntry::Page, page);
        ToastHelper::show("Xin chào");
        QPointer<NavigatorEntry> toast = stack->top();

        test::startModule();
        QCOMPARE(stack->count(), 1);
        QTRY_VERIFY(!below && !replaced && !entering && !toast);
        QTRY_VERIFY(root->property("settled").toBool());
    }

    // The loading overlay belongs to the run and the page that raised it: a page that leaves
    // the stack takes it along at once, while a view still draws it leaving, and raises it no
    // more; a start or a close of the module lowers it, whoever raised it.
    void overlayGoesWithItsPageAndItsRun_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("raisedByThePage");
        QTest::newRow("the page leaves the stack") << "leave" << true;
        QTest::newRow("the module starts again") << "start" << true;
        QTest::newRow("the module closes") << "close" << true;
        QTest::newRow("raised by no page, the module starts again") << "start" << false;
        QTest::newRow("raised by no page, the module closes") << "close" << false;
    }
    void overlayGoesWithItsPageAndItsRun() {
        QFETCH(QString, end);
        QFETCH(bool, raisedByThePage);
        test::TestModule module;
        test::startModule();
        Navigator* stack = EKycModule::instance().navigator();
        LoadingOverlay& overlay = LoadingOverlay::current();
        auto* state = new QObject;
        NavigatorEntry* page = stack->push(NavigatorEntry::Page, QStringLiteral("page"), {}, state);
        if (raisedByThePage)
            overlay.showLeavable(state);
        else
            overlay.show();
        QVERIFY(overlay.isVisible());
        // A view draws the stack: the page stays while it is drawn leaving.
        stack->stage()->attach();

        if (end == "leave")
            stack->remove(page);
        else if (end == "start")
            test::startModule();
        else
            EKycModule::instance().closeView();
        QVERIFY(!overlay.isVisible());
        // The page still drawn leaving hears of its load again: it raises nothing any more.
        if (end == "leave")
            overlay.follow(state, true);
        QVERIFY(!overlay.isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stack->stage()->detach();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!overlay.isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
