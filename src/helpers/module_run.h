#pragma once

#include <QObject>

#include <functional>

namespace ekyc {

// The module's run: from a start of the module to its next start or its close. A run belongs to
// one customer. What the module asked of the service or the host during a run is that
// customer's: once the run has ended, its answers show, open, send and change nothing, since
// the next customer may already be using the module.
class ModuleRun : public QObject {
    Q_OBJECT

public:
    static ModuleRun& instance();

    // The run now, as a number that no later run takes again.
    quint64 current() const { return m_run; }
    bool isCurrent(quint64 run) const { return run == m_run; }

    // The module closes or starts again.
    void end();

    // The callback of a delay that a page or a state object starts for this run's customer: it
    // does nothing once the run has ended, since the next customer may be using the module by
    // the time the delay is over.
    std::function<void()> bound(std::function<void()> callback) const;

signals:
    // Given once per run, after the next one has begun.
    void ended();

private:
    ModuleRun() = default;

    quint64 m_run = 0;
};

} // namespace ekyc
