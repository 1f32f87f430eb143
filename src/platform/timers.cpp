/*
 * Chooses the clock and timers the module uses. Timers::current() returns the implementation
 * installed with setCurrent, or else a process-wide QtTimers. QtTimers backs each handle with a
 * heap QTimer watched through a QPointer. VirtualTimers queues callbacks keyed by due time and
 * creation sequence and fires them only inside advance(). Handles share a State object whose
 * cancel and isActive are supplied by each backend.
 */
#include "platform/timers.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace ekyc {

namespace {
// Not owned; set by Timers::setCurrent.
Timers* g_current = nullptr;

QtTimers& qtTimers() {
    static QtTimers timers;
    return timers;
}

struct QtState final : TimerHandle::State {
    QPointer<QTimer> timer;
    void cancel() override {
        // The QPointer is null once the timer is deleted, so cancelling twice or after a one-shot
        // fired does nothing. deleteLater keeps the timer valid if cancel runs inside its own
        // callback.
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }
    bool isActive() const override { return timer && timer->isActive(); }
};

TimerHandle startQtTimer(int milliseconds, bool repeat, std::function<void()> callback) {
    // The timer is not owned by the handle: a callback still fires after the caller dropped
    // its handle, and a one-shot timer deletes itself once it has fired.
    auto* timer = new QTimer;
    timer->setSingleShot(!repeat);
    timer->setTimerType(Qt::PreciseTimer);
    auto state = std::make_shared<QtState>();
    state->timer = timer;
    // The timer is the connection's context, so the connection ends with it. A one-shot schedules
    // its own deletion before the callback runs, so the callback may freely start new timers.
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, repeat, callback = std::move(callback)] {
                         if (!repeat)
                             timer->deleteLater();
                         callback();
                     });
    timer->start(std::max(0, milliseconds));
    return TimerHandle(state);
}
} // namespace

Timers& Timers::current() {
    return g_current ? *g_current : qtTimers();
}

void Timers::setCurrent(Timers* timers) {
    g_current = timers;
}

TimerHandle QtTimers::singleShot(int milliseconds, std::function<void()> callback) {
    return startQtTimer(milliseconds, false, std::move(callback));
}

TimerHandle QtTimers::periodic(int milliseconds, std::function<void()> callback) {
    return startQtTimer(milliseconds, true, std::move(callback));
}

qint64 QtTimers::nowMs() const {
    // Started on the first call, so nowMs counts from the module's first use of the clock.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

struct VirtualTimers::VirtualState final : TimerHandle::State {
    int interval = 0;
    bool repeat = false;
    bool active = true;
    std::function<void()> callback;
    void cancel() override { active = false; }
    bool isActive() const override { return active; }
};

VirtualTimers::VirtualTimers() = default;
VirtualTimers::~VirtualTimers() = default;

TimerHandle VirtualTimers::schedule(int milliseconds, bool repeat, std::function<void()> callback) {
    auto state = std::make_shared<VirtualState>();
    state->interval = std::max(0, milliseconds);
    state->repeat = repeat;
    state->callback = std::move(callback);
    // The sequence breaks ties: two timers both due at 100 fire in the order they were scheduled.
    m_queue.emplace(std::make_pair(m_now + state->interval, m_sequence++), state);
    return TimerHandle(state);
}

TimerHandle VirtualTimers::singleShot(int milliseconds, std::function<void()> callback) {
    return schedule(milliseconds, false, std::move(callback));
}

TimerHandle VirtualTimers::periodic(int milliseconds, std::function<void()> callback) {
    // A zero period would never let time move on.
    return schedule(std::max(1, milliseconds), true, std::move(callback));
}

// Fires everything due up to the end, including timers that callbacks schedule within the span.
// Example: a 40 ms periodic at 0 and advance(100) fire at 40 and 80; now ends at 100 and the next
// run is at 120.
void VirtualTimers::advance(qint64 milliseconds) {
    const qint64 end = m_now + std::max<qint64>(0, milliseconds);
    while (!m_queue.empty() && m_queue.begin()->first.first <= end) {
        auto node = m_queue.extract(m_queue.begin());
        auto state = node.mapped();
        if (!state->active)
            continue;
        m_now = node.key().first;
        // A repeating timer is requeued before its callback runs, so the callback can still cancel
        // it.
        if (state->repeat)
            m_queue.emplace(std::make_pair(m_now + state->interval, m_sequence++), state);
        else
            state->active = false;
        auto callback = state->callback; // the callback may cancel or drop its own timer
        callback();
    }
    m_now = end;
}

// Cancelled entries stay queued until advance reaches them, so they are skipped here.
int VirtualTimers::pendingCount() const {
    int count = 0;
    for (const auto& [key, state] : m_queue)
        count += state->active ? 1 : 0;
    return count;
}

} // namespace ekyc
