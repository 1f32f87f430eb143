#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

namespace ekyc {

// Failure of a call on a host method channel (no handler, or the host answered with an error).
class HostChannelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The method channels to the host application: "config", "event", "close", "success".
// A call completes with the host's answer or fails with HostChannelError; a host that never
// answers leaves the task pending, so callers that must not wait do not await it.
class HostBridge {
public:
    virtual ~HostBridge() = default;

    virtual QCoro::Task<QVariant> invokeMethod(QString channel, QString method,
                                               QVariant argument) = 0;

    static HostBridge& current();
    // Not owned; nullptr restores the bridge without a host (every call fails).
    static void setCurrent(HostBridge* bridge);
};

// The bridge an embedding application installs: one handler answers every call.
// The handler runs on the user-interface thread and may throw HostChannelError.
class CallbackHostBridge final : public HostBridge {
public:
    using Handler =
        std::function<QCoro::Task<QVariant>(QString channel, QString method, QVariant argument)>;

    explicit CallbackHostBridge(Handler handler)
        : m_handler(std::move(handler)) {}

    QCoro::Task<QVariant> invokeMethod(QString channel, QString method, QVariant argument) override;

private:
    Handler m_handler;
};

} // namespace ekyc
