/*
 * Sets up and tears down the harness around the module. The constructor installs the fixture's
 * virtual timers, recording host, URL launcher and simulated cameras as the current platform
 * services. It also resets the module's global config, data and loading overlay, and sets the
 * device to a 390 x 844 screen with no insets. The destructor undoes this, clearing the services
 * last. navigator(), toasts() and entriesOf() read whichever page stack the build context holds.
 * advance() and waitWhileTimeRuns() drive virtual time, the latter stepping it to match elapsed
 * real time until a condition holds.
 */
#include "test_module.h"

#include "helpers/app_config.h"
#include "helpers/app_data.h"
#include "helpers/console.h"
#include "platform/loading_overlay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

namespace ekyc::test {

TestModule::TestModule()
    : m_navigator(std::make_unique<Navigator>()) {
    Timers::setCurrent(&m_timers);
    HostBridge::setCurrent(&m_host);
    UrlLauncher::setCurrent(&m_urls);
    CameraService::setCurrent(&m_cameras);
    AppConfig::instance().reset();
    AppData::instance().clear();
    LoadingOverlay::current().hide();
    PlatformInfo::current().setIOS(false);
    PlatformInfo::current().setBottomInset(0);
    PlatformInfo::current().setTopInset(0);
    PlatformInfo::current().setLeftInset(0);
    PlatformInfo::current().setRightInset(0);
    PlatformInfo::current().setScreenSize({390, 844});
    // The test's own navigator becomes the home context, so navigator() returns it until the
    // module puts another stack in the build context.
    AppConfig::instance().setBuildContext({m_navigator.get(), &PlatformInfo::current()});
    // The sink captures this, so the destructor resets it first, before any member it appends to
    // goes away.
    Console::setSink([this](const QString& line) { m_lines.append(line); });
}

TestModule::~TestModule() {
    Console::resetSink();
    AppConfig::instance().reset();
    AppData::instance().clear();
    LoadingOverlay::current().hide();
    m_navigator.reset();
    CameraService::setCurrent(nullptr);
    UrlLauncher::setCurrent(nullptr);
    HostBridge::setCurrent(nullptr);
    Timers::setCurrent(nullptr);
}

Navigator& TestModule::navigator() const {
    Navigator* stack = AppConfig::instance().getBuildContext().navigator;
    // Falls back to the test's own stack when the build context holds no navigator.
    return stack ? *stack : *m_navigator;
}

QList<QPair<QString, bool>> TestModule::toasts() const {
    QList<QPair<QString, bool>> result;
    for (NavigatorEntry* entry : navigator().entries()) {
        if (entry->kind() == NavigatorEntry::Toast)
            result.append({entry->properties().value("message").toString(),
                           entry->properties().value("error").toBool()});
    }
    return result;
}

QList<NavigatorEntry*> TestModule::entriesOf(const QString& componentPart) const {
    QList<NavigatorEntry*> result;
    for (NavigatorEntry* entry : navigator().entries()) {
        if (entry->component().contains(componentPart))
            result.append(entry);
    }
    return result;
}

void TestModule::advance(qint64 milliseconds) {
    // Processing before the advance lets work the test just queued be posted first; processing
    // after lets continuations queued by fired timers run.
    QCoreApplication::processEvents();
    m_timers.advance(milliseconds);
    QCoreApplication::processEvents();
}

bool TestModule::waitWhileTimeRuns(const std::function<bool()>& condition, int timeoutMs) {
    // Virtual time moves on in steps of a few milliseconds of real time.
    constexpr int kStepMs = 10;
    QElapsedTimer clock;
    clock.start();
    qint64 followed = 0;
    // Each round runs real events for up to kStepMs. If the condition is still false, virtual time
    // advances by the real time since the last advance: elapsed 23 ms after 12 followed gives an
    // 11 ms advance.
    while (!QTest::qWaitFor(condition, kStepMs)) {
        const qint64 now = clock.elapsed();
        // The timeout is measured in real time, not virtual time.
        if (now >= timeoutMs)
            return false;
        advance(now - followed);
        followed = now;
    }
    return true;
}

QString describeRect(const QRectF& rect) {
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

} // namespace ekyc::test
