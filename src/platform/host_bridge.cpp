/*
 * Chooses the bridge every host call goes through: the installed one, or else a fallback whose
 * every call fails with HostChannelError naming the channel and method. The callback bridge hands
 * each call to its one handler and passes on the handler's answer or error.
 */
#include "platform/host_bridge.h"

namespace ekyc {

namespace {
class NoHostBridge final : public HostBridge {
public:
    QCoro::Task<QVariant> invokeMethod(QString channel, QString method, QVariant) override {
        throw HostChannelError(QStringLiteral("No host handles channel \"%1\" method \"%2\"")
                                   .arg(channel, method)
                                   .toStdString());
        // Never reached; it only makes the function a coroutine, so the error reaches the caller
        // through the returned task.
        co_return QVariant();
    }
};

HostBridge* g_current = nullptr;
} // namespace

HostBridge& HostBridge::current() {
    static NoHostBridge none;
    return g_current ? *g_current : none;
}

void HostBridge::setCurrent(HostBridge* bridge) {
    g_current = bridge;
}

QCoro::Task<QVariant> CallbackHostBridge::invokeMethod(QString channel, QString method,
                                                       QVariant argument) {
    if (!m_handler)
        throw HostChannelError("The host installed no handler");
    co_return co_await m_handler(std::move(channel), std::move(method), std::move(argument));
}

} // namespace ekyc
