#pragma once

#include "fake_host_bridge.h"
#include "platform/camera_service.h"
#include "platform/navigator.h"
#include "platform/platform_info.h"
#include "platform/timers.h"
#include "platform/url_launcher.h"

#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>

namespace ekyc::test {

// Everything a unit test of the module needs around it: virtual time, a recording host, a page
// stack stored as the home context, a device of its choice and the console's lines.
// Construct one per test function; the destructor puts the module's globals back.
class TestModule {
public:
    TestModule();
    ~TestModule();
    TestModule(const TestModule&) = delete;
    TestModule& operator=(const TestModule&) = delete;

    VirtualTimers& timers() { return m_timers; }
    FakeHostBridge& host() { return m_host; }
    // The stack the module works on: the test's own, until the module is started, which then
    // brings its own.
    Navigator& navigator() const;
    PlatformInfo& platform() { return PlatformInfo::current(); }
    RecordingUrlLauncher& urls() { return m_urls; }
    SimulatedCameraService& cameras() { return m_cameras; }

    const QStringList& lines() const { return m_lines; }
    void clearLines() { m_lines.clear(); }
    bool printed(const QString& line) const { return m_lines.contains(line); }

    // Toasts on the page stack, in stack order, as (message, error).
    QList<QPair<QString, bool>> toasts() const;
    // The entries of the page stack whose component URL contains the text.
    QList<NavigatorEntry*> entriesOf(const QString& componentPart) const;

    // Advances virtual time and lets queued events and coroutines run.
    void advance(qint64 milliseconds);
    // Waits up to `timeoutMs` of real time for the condition while virtual time follows real
    // time, as a phone's clock does while its worker threads judge: a simulated camera films on
    // meanwhile, so a frame that a check could not take yet (its worker still starting, or busy)
    // is followed by others.
    bool waitWhileTimeRuns(const std::function<bool()>& condition, int timeoutMs);

private:
    VirtualTimers m_timers;
    FakeHostBridge m_host;
    RecordingUrlLauncher m_urls;
    SimulatedCameraService m_cameras;
    std::unique_ptr<Navigator> m_navigator;
    QStringList m_lines;
};

// "(x, y, w x h)": where a box lies, for a failure message.
QString describeRect(const QRectF& rect);

} // namespace ekyc::test
