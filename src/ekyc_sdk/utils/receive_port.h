#pragma once

#include "ekyc_sdk/utils/executor.h"

#include <functional>
#include <memory>
#include <utility>

namespace ekyc::sdk {

template <class Message> class ReceivePort;

// The address of a ReceivePort: sending from any thread delivers a copy of the message to the
// port's handler on the port's own thread, through its executor. Messages that arrive after the
// port is closed are dropped.
template <class Message> class SendPort {
public:
    SendPort() = default;

    void send(Message message) const {
        if (!executor_) {
            return;
        }
        executor_([target = handler_, message = std::move(message)]() mutable {
            if (auto handler = target.lock()) {
                (*handler)(std::move(message));
            }
        });
    }

private:
    friend class ReceivePort<Message>;
    using Handler = std::function<void(Message)>;
    SendPort(std::weak_ptr<Handler> handler, Executor executor)
        : handler_(std::move(handler))
        , executor_(std::move(executor)) {}

    std::weak_ptr<Handler> handler_;
    Executor executor_;
};

// Receives messages on the thread its executor runs tasks on; closed when destroyed. It must be
// destroyed on that same thread.
template <class Message> class ReceivePort {
public:
    ReceivePort(Executor executor, std::function<void(Message)> handler)
        : executor_(std::move(executor))
        , handler_(std::make_shared<std::function<void(Message)>>(std::move(handler))) {}

    ReceivePort(const ReceivePort&) = delete;
    ReceivePort& operator=(const ReceivePort&) = delete;

    SendPort<Message> sendPort() const { return SendPort<Message>(handler_, executor_); }

private:
    Executor executor_;
    std::shared_ptr<std::function<void(Message)>> handler_;
};

} // namespace ekyc::sdk
