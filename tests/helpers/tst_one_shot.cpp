#include "helpers/one_shot.h"

#include <QCoreApplication>
#include <QTest>

using namespace ekyc;

namespace {

class Recorder : public QObject {
    Q_OBJECT

signals:
    void settled(int state);
};

} // namespace

class TestOneShot : public QObject {
    Q_OBJECT

private slots:
    // A recorder that reports a failure and the stopped state in the same turn of the event loop:
    // the wait goes on once, and later emissions reach nothing.
    void waitGoesOnOnceForEmissionsInOneTurn() {
        Recorder recorder;
        int resumed = 0;
        [](Recorder* sender, int* count) -> QCoro::Task<> {
            co_await nextEmission(sender, &Recorder::settled);
            ++*count;
        }(&recorder, &resumed);
        emit recorder.settled(1);
        emit recorder.settled(2);
        emit recorder.settled(3);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 1);
        emit recorder.settled(4);
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 1);
    }
};

QTEST_GUILESS_MAIN(TestOneShot)
#include "tst_one_shot.moc"
