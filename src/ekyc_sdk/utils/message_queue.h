#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace ekyc::sdk {

// A worker's inbox: any thread pushes, one thread takes the messages in arrival order.
template <class Message> class MessageQueue {
public:
    // False once the queue is closed; the message is then dropped.
    bool push(Message message) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) {
                return false;
            }
            messages_.push_back(std::move(message));
        }
        ready_.notify_one();
        return true;
    }

    // Waits for the next message; none once the queue is closed (what is left is dropped).
    std::optional<Message> pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return closed_ || !messages_.empty(); });
        if (closed_) {
            return std::nullopt;
        }
        Message message = std::move(messages_.front());
        messages_.pop_front();
        return message;
    }

    // The next message if one is waiting, without blocking.
    std::optional<Message> tryPop() {
        std::lock_guard lock(mutex_);
        if (closed_ || messages_.empty()) {
            return std::nullopt;
        }
        Message message = std::move(messages_.front());
        messages_.pop_front();
        return message;
    }

    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
            messages_.clear();
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Message> messages_;
    bool closed_ = false;
};

} // namespace ekyc::sdk
