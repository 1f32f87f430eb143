/*
 * A test double for the host bridge that logs each call, then replies according to a script keyed
 * by channel and method. A failing script throws inside the coroutine, an answering script returns
 * its value, and a never-answering script suspends the call. A suspended call waits on a Pending
 * shared with m_pending until releasePending or releaseOne stores a value and resumes it.
 */
#include "fake_host_bridge.h"

#include <coroutine>

namespace ekyc::test {

namespace {
// Channel "cam" and method "start" give the key "cam/start".
QString scriptKey(const QString& channel, const QString& method) {
    return channel + '/' + method;
}
} // namespace

// Shared by m_pending and the suspended call's awaiter, so it stays alive after being taken from
// the list until the call resumes.
struct FakeHostBridge::Pending {
    bool done = false;
    QVariant value;
    std::coroutine_handle<> waiter;
};

namespace {
struct PendingAwaiter {
    std::shared_ptr<FakeHostBridge::Pending> pending;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    QVariant await_resume() const;
};
} // namespace

QCoro::Task<QVariant> FakeHostBridge::invokeMethod(QString channel, QString method,
                                                   QVariant argument) {
    m_calls.append({channel, method, argument});
    // A pair that was never scripted gets a default Script, which answers with a null QVariant.
    const Script script = m_scripts.value(scriptKey(channel, method));
    switch (script.mode) {
    case Mode::Fail:
        throw HostChannelError(script.message.toStdString());
    case Mode::Never: {
        auto pending = std::make_shared<Pending>();
        m_pending.append(pending);
        // A named awaiter: GCC 12 destroys a temporary awaiter of "co_return co_await" twice.
        PendingAwaiter awaiter{pending};
        QVariant value = co_await awaiter;
        co_return value;
    }
    case Mode::Answer:
        break;
    }
    co_return script.value;
}

void FakeHostBridge::answer(const QString& channel, const QString& method, const QVariant& value) {
    m_scripts.insert(scriptKey(channel, method), {Mode::Answer, value, {}});
}

void FakeHostBridge::fail(const QString& channel, const QString& method, const QString& message) {
    m_scripts.insert(scriptKey(channel, method), {Mode::Fail, {}, message});
}

void FakeHostBridge::neverAnswer(const QString& channel, const QString& method) {
    m_scripts.insert(scriptKey(channel, method), {Mode::Never, {}, {}});
}

void FakeHostBridge::releasePending(const QVariant& value) {
    // Taking the list first means any never-answered call made by a resumed caller lands in the
    // fresh m_pending, so this loop does not release it.
    const auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto& p : pending) {
        p->done = true;
        p->value = value;
        if (p->waiter)
            p->waiter.resume();
    }
}

bool FakeHostBridge::releaseOne(qsizetype order, const QVariant& value) {
    if (order < 0 || order >= m_pending.size())
        return false;
    // Removed before resuming, so the later entries shift down: calling releaseOne(0) twice
    // completes the two oldest calls.
    const std::shared_ptr<Pending> pending = m_pending.takeAt(order);
    pending->done = true;
    pending->value = value;
    if (pending->waiter)
        pending->waiter.resume();
    return true;
}

QList<FakeHostBridge::Call> FakeHostBridge::callsOn(const QString& channel) const {
    QList<Call> result;
    for (const auto& call : m_calls) {
        if (call.channel == channel)
            result.append(call);
    }
    return result;
}

// The call suspends only while done is false; await_suspend keeps the handle that a release later
// resumes.
bool PendingAwaiter::await_ready() const noexcept {
    return pending->done;
}
void PendingAwaiter::await_suspend(std::coroutine_handle<> handle) {
    pending->waiter = handle;
}
QVariant PendingAwaiter::await_resume() const {
    return pending->value;
}

} // namespace ekyc::test
