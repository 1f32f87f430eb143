#pragma once

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>

namespace ekyc {

// A running one-shot or periodic timer. Copies share the same timer; a default-constructed
// handle refers to none.
class TimerHandle {
public:
    struct State {
        virtual ~State() = default;
        virtual void cancel() = 0;
        virtual bool isActive() const = 0;
    };

    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state)
        : m_state(std::move(state)) {}

    void cancel() {
        if (m_state)
            m_state->cancel();
    }
    bool isActive() const { return m_state && m_state->isActive(); }
    explicit operator bool() const { return m_state != nullptr; }

private:
    std::shared_ptr<State> m_state;
};

// Every delay of the module goes through this seam so that tests can run a 180 s countdown
// in virtual time. Callbacks always run on the user-interface thread.
class Timers {
public:
    virtual ~Timers() = default;

    virtual TimerHandle singleShot(int milliseconds, std::function<void()> callback) = 0;
    virtual TimerHandle periodic(int milliseconds, std::function<void()> callback) = 0;
    virtual qint64 nowMs() const = 0;

    static Timers& current();
    // The module does not take ownership; nullptr restores the Qt timers.
    static void setCurrent(Timers* timers);
};

class QtTimers final : public Timers {
public:
    TimerHandle singleShot(int milliseconds, std::function<void()> callback) override;
    TimerHandle periodic(int milliseconds, std::function<void()> callback) override;
    qint64 nowMs() const override;
};

// Time stands still until advance() is called; timers due within the advanced span fire in
// order of their due time (then of their creation), each seeing nowMs() equal to its due time.
class VirtualTimers final : public Timers {
public:
    VirtualTimers();
    ~VirtualTimers() override;

    TimerHandle singleShot(int milliseconds, std::function<void()> callback) override;
    TimerHandle periodic(int milliseconds, std::function<void()> callback) override;
    qint64 nowMs() const override { return m_now; }

    void advance(qint64 milliseconds);
    int pendingCount() const;

private:
    struct VirtualState;
    TimerHandle schedule(int milliseconds, bool repeat, std::function<void()> callback);

    qint64 m_now = 0;
    quint64 m_sequence = 0;
    std::multimap<std::pair<qint64, quint64>, std::shared_ptr<VirtualState>> m_queue;
};

} // namespace ekyc
