#pragma once

#include <QObject>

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

signals:
    // Given once per run, after the next one has begun.
    void ended();

private:
    ModuleRun() = default;

    quint64 m_run = 0;
};

} // namespace ekyc
