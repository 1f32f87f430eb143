#pragma once

#include "platform/host_bridge.h"

#include <QHash>
#include <QList>

namespace ekyc::test {

// A host that records every call and answers as scripted: a value, an error, or never.
class FakeHostBridge final : public HostBridge {
public:
    struct Call {
        QString channel;
        QString method;
        QVariant argument;
    };
    enum class Mode { Answer, Fail, Never };
    struct Pending;

    QCoro::Task<QVariant> invokeMethod(QString channel, QString method, QVariant argument) override;

    void answer(const QString& channel, const QString& method, const QVariant& value);
    void fail(const QString& channel, const QString& method, const QString& message);
    void neverAnswer(const QString& channel, const QString& method);
    // Completes every call left waiting by neverAnswer with this value.
    void releasePending(const QVariant& value);
    // Completes the call left waiting that came `order`-th of those still waiting (0: the
    // oldest) with this value; false when there is none.
    bool releaseOne(qsizetype order, const QVariant& value);

    const QList<Call>& calls() const { return m_calls; }
    QList<Call> callsOn(const QString& channel) const;
    void clear() { m_calls.clear(); }

private:
    struct Script {
        Mode mode = Mode::Answer;
        QVariant value;
        QString message;
    };
    QHash<QString, Script> m_scripts;
    QList<Call> m_calls;
    QList<std::shared_ptr<Pending>> m_pending;
};

} // namespace ekyc::test
