#pragma once

#include "ekyc_sdk/utils/message_queue.h"
#include "ekyc_sdk/utils/receive_port.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace ekyc::sdk {

void nameCurrentThread(const std::string& name);
void logWorkerFailure(const std::string& what);

// A thread that takes requests from its own queue one at a time until it is stopped. When it
// is running it sends its queue (its address) to the port given at start; only then can
// requests reach it.
template <class Request> class BackgroundWorker {
public:
    using Inbox = std::shared_ptr<MessageQueue<Request>>;
    using Body = std::function<void(Request&)>;

    BackgroundWorker() = default;
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;
    ~BackgroundWorker() { stop(); }

    void start(std::string name, Body body, SendPort<Inbox> announce) {
        inbox_ = std::make_shared<MessageQueue<Request>>();
        thread_ = std::thread([name = std::move(name), body = std::move(body),
                               announce = std::move(announce), inbox = inbox_] {
            nameCurrentThread(name);
            announce.send(inbox);
            while (auto request = inbox->pop()) {
                try {
                    body(*request);
                } catch (const std::exception& error) {
                    logWorkerFailure(error.what());
                } catch (...) {
                    logWorkerFailure("unknown error");
                }
            }
        });
    }

    // Drops what is still queued, lets the request in hand finish, and joins the thread.
    void stop() {
        if (inbox_) {
            inbox_->close();
        }
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    Inbox inbox_;
    std::thread thread_;
};

} // namespace ekyc::sdk
