#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

namespace ekyc {

// A signal given at most once. QCoro resumes a coroutine that awaits a Qt signal through a
// queued call for each emission made before the first is delivered, and the second would reach
// a wait that has already ended. A wait with several ends (an answer, a time limit, the end of
// the run) has each of them fire one of these, and awaits it instead.
class OneShot : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void fire();

signals:
    void fired();

private:
    bool m_fired = false;
};

// Awaits the next emission of `signal` by `sender`, and is resumed once however often the
// sender emits it before the event loop turns.
template <class Sender, class Signal>
QCoro::Task<> nextEmission(Sender* sender, Signal signal) {
    OneShot over;
    QObject::connect(sender, signal, &over, &OneShot::fire);
    co_await qCoro(&over, &OneShot::fired);
}

} // namespace ekyc
