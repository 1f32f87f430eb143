#include "apis/reply_bounds.h"

#include "platform/timers.h"

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkReply>
#include <QThread>

namespace ekyc {

// What the time-out's timer, on the user-interface thread, knows of the bounds: they may be
// gone by the time it fires, on their own thread.
struct ReplyBounds::Link {
    QMutex mutex;
    ReplyBounds* bounds = nullptr;
    TimerHandle timer;
    // Where the timer runs: a timer is ended on its own thread only.
    QThread* timerThread = nullptr;
};

ReplyBounds* ReplyBounds::watch(QNetworkReply* reply, int timeoutMs, qint64 maxBytes) {
    return new ReplyBounds(reply, timeoutMs, maxBytes);
}

ReplyBounds::ReplyBounds(QNetworkReply* reply, int timeoutMs, qint64 maxBytes)
    : QObject(reply)
    , m_reply(reply)
    , m_timeoutMs(timeoutMs)
    , m_maxBytes(maxBytes)
    , m_link(std::make_shared<Link>()) {
    m_link->bounds = this;
    reply->setReadBufferSize(maxBytes + 1);

    const auto timedOut = [link = m_link] {
        QMutexLocker lock(&link->mutex);
        ReplyBounds* bounds = link->bounds;
        if (!bounds)
            return;
        if (bounds->thread() == QThread::currentThread()) {
            // Stopping the reply may end it, and the bounds with it, before this returns.
            lock.unlock();
            bounds->stop(Broken::Timeout);
            return;
        }
        // Queued to the bounds' thread while they are known to live; an event left for bounds
        // that go first is dropped with them.
        QMetaObject::invokeMethod(
            bounds, [bounds] { bounds->stop(Broken::Timeout); }, Qt::QueuedConnection);
    };
    // Without an application (not yet made, or already gone while a picture thread still
    // reads) there is no user-interface thread to run the time-out; the size bound still holds.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const auto start = [link = m_link, timeoutMs, timedOut] {
            link->timer = Timers::current().singleShot(timeoutMs, timedOut);
            link->timerThread = QThread::currentThread();
        };
        if (QThread::currentThread() == app->thread()) {
            start();
        } else {
            QMetaObject::invokeMethod(app, [link = m_link, start] {
                QMutexLocker lock(&link->mutex);
                if (link->bounds)
                    start();
            });
        }
    }

    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_maxBytes)
            stop(Broken::TooLarge);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received) {
        if (received > m_maxBytes)
            stop(Broken::TooLarge);
    });
    // Progress is announced at most every 100 ms, so the block that fills the read buffer may
    // come without it, and reading then waits for ever: every block is announced by readyRead,
    // and a reader that leaves the answer in the reply until its end (all of the module's)
    // holds it whole.
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        if (m_reply->bytesAvailable() > m_maxBytes)
            stop(Broken::TooLarge);
    });
}

ReplyBounds::~ReplyBounds() {
    QMutexLocker lock(&m_link->mutex);
    m_link->bounds = nullptr;
    // A timer is ended on its own thread only; elsewhere it fires for nothing.
    if (m_link->timerThread == QThread::currentThread())
        m_link->timer.cancel();
}

ReplyBounds::Broken ReplyBounds::broken() const {
    if (m_broken == Broken::No && m_reply && m_reply->bytesAvailable() > m_maxBytes)
        return Broken::TooLarge;
    return m_broken;
}

void ReplyBounds::stop(Broken why) {
    if (m_reply && m_reply->isRunning() && m_broken == Broken::No) {
        m_broken = why;
        m_reply->abort();
    }
}

} // namespace ekyc
