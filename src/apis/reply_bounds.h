#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QNetworkReply;

namespace ekyc {

// The bounds of one network read of the module, on the module's timers. The time-out is the
// longest the read waits in all, from sending to the answer's last byte: bytes that keep
// trickling in do not extend it, or a server that sends one byte now and then would hold the
// page forever. An answer larger than the bound is not read on: a declared length beyond it
// stops the reply at its headers, an undeclared one once that many bytes have come, and
// reading pauses at the bound so memory stays near it until the reply is stopped. A stopped
// reply ends aborted, as any failed read does.
//
// The bounds live as a child of the reply, so they end with it. The reply may live on another
// thread (the QML engine loads pictures on a thread of its own); the time-out still runs on
// the module's timers, on the user-interface thread.
class ReplyBounds final : public QObject {
public:
    enum class Broken { No, Timeout, TooLarge };

    static ReplyBounds* watch(QNetworkReply* reply, int timeoutMs, qint64 maxBytes);
    ~ReplyBounds() override;

    // Which bound stopped the reply, if any. A reply that brought more than its bound before
    // it could be stopped (its last bytes came with its end) counts as too large.
    Broken broken() const;
    int timeoutMs() const { return m_timeoutMs; }
    qint64 maxBytes() const { return m_maxBytes; }

private:
    struct Link;

    ReplyBounds(QNetworkReply* reply, int timeoutMs, qint64 maxBytes);
    void stop(Broken why);

    QPointer<QNetworkReply> m_reply;
    int m_timeoutMs;
    qint64 m_maxBytes;
    Broken m_broken = Broken::No;
    std::shared_ptr<Link> m_link;
};

} // namespace ekyc
