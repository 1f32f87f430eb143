
/*
 * Tests the threading helpers. A TaskQueue runs posted tasks only when the test drains it, and
 * serves as the user-interface thread here. ReceivePort and SendPort deliver values onto that
 * queue from any thread. BackgroundWorker runs a request body on its own thread, announces its
 * inbox through one port and replies through another. Every delivery becomes a queued task, so the
 * tests control when handlers run.
 */
#include "ekyc_sdk/utils/background_worker.h"

#include "ekyc_sdk/utils/task_queue.h"

#include <QtTest>

using namespace ekyc::sdk;

class TestWorkers : public QObject {
    Q_OBJECT
private slots:
    void portDeliversOnItsOwnThreadInOrder();
    void closedPortDropsWhatIsStillInFlight();
    void workerAnswersOnlyAfterAnnouncingItself();
    void stoppedWorkerTakesNoMoreRequests();
    void failingRequestDoesNotStopTheWorker();
};

void TestWorkers::portDeliversOnItsOwnThreadInOrder() {
    TaskQueue ui;
    QList<int> received;
    ReceivePort<int> port(ui.executor(), [&](int value) { received << value; });
    const SendPort<int> address = port.sendPort();
    std::thread sender([address] {
        for (int i = 0; i < 5; ++i) {
            address.send(i);
        }
    });
    // Sending only queues tasks: after the sender finishes, nothing is received until the queue
    // runs. runPending then reports one task per value, delivered in send order.
    sender.join();
    QVERIFY(received.isEmpty());
    QCOMPARE(ui.runPending(), 5);
    QCOMPARE(received, (QList<int>{0, 1, 2, 3, 4}));
}

void TestWorkers::closedPortDropsWhatIsStillInFlight() {
    TaskQueue ui;
    int received = 0;
    SendPort<int> address;
    {
        ReceivePort<int> port(ui.executor(), [&](int) { ++received; });
        address = port.sendPort();
        address.send(1);
    }
    address.send(2);
    QCOMPARE(ui.runPending(), 2);
    QCOMPARE(received, 0);
    SendPort<int>().send(3); // an unaddressed port goes nowhere
    QVERIFY(ui.isEmpty());
}

namespace {

// A worker whose body answers through replyPort, and the user-interface side that hears it.
struct WorkerHarness {
    using Worker = BackgroundWorker<int>;
    // Declared before the ports because their initializers take its executor.
    TaskQueue ui;
    Worker::Inbox inbox;
    QList<int> replies;
    ReceivePort<int> replyPort{ui.executor(), [this](int value) { replies << value; }};
    ReceivePort<Worker::Inbox> announcements{ui.executor(),
                                             [this](Worker::Inbox address) { inbox = address; }};
    // Declared last, so it is destroyed first, before the ports and queue it sends to.
    std::unique_ptr<Worker> worker = std::make_unique<Worker>();

    void start(std::function<void(int, const SendPort<int>&)> body) {
        worker->start(
            "InferenceIsolate",
            [body, reply = replyPort.sendPort()](int& request) { body(request, reply); },
            announcements.sendPort());
    }
};

} // namespace

void TestWorkers::workerAnswersOnlyAfterAnnouncingItself() {
    WorkerHarness h;
    h.start([](int request, const SendPort<int>& reply) { reply.send(request * 10); });
    QVERIFY(!h.inbox); // the announcement waits for the user-interface thread
    QVERIFY(h.ui.runNext());
    QVERIFY(h.inbox);
    // Each request yields one reply task, so two runNext calls collect 10 and 20 in request order.
    h.inbox->push(1);
    h.inbox->push(2);
    QVERIFY(h.ui.runNext());
    QVERIFY(h.ui.runNext());
    QCOMPARE(h.replies, (QList<int>{10, 20}));
}

void TestWorkers::stoppedWorkerTakesNoMoreRequests() {
    WorkerHarness h;
    // Atomic because the body runs on the worker thread.
    std::atomic<int> handled{0};
    h.start([&](int, const SendPort<int>&) { ++handled; });
    QVERIFY(h.ui.runNext());
    h.worker.reset(); // stops and joins
    // push reports false once the worker has stopped, and the request is never handled.
    QVERIFY(!h.inbox->push(1));
    QCOMPARE(handled.load(), 0);
}

void TestWorkers::failingRequestDoesNotStopTheWorker() {
    WorkerHarness h;
    h.start([](int request, const SendPort<int>& reply) {
        if (request < 0) {
            throw std::runtime_error("broken request");
        }
        reply.send(request);
    });
    QVERIFY(h.ui.runNext());
    // The exception from −1 does not end the worker: 7 is still handled. Only its reply reaches
    // the queue, so one runNext suffices.
    h.inbox->push(-1);
    h.inbox->push(7);
    QVERIFY(h.ui.runNext());
    QCOMPARE(h.replies, (QList<int>{7}));
}

QTEST_APPLESS_MAIN(TestWorkers)
#include "tst_workers.moc"
