#pragma once

// A user-interface loop for programs that have none (command-line tools, tests): tasks posted
// from any thread wait here until the owning thread runs them.

#include "ekyc_sdk/utils/executor.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace ekyc::sdk {

class TaskQueue {
public:
    Executor executor() {
        return [state = state_](std::function<void()> task) {
            {
                std::lock_guard lock(state->mutex);
                state->tasks.push_back(std::move(task));
            }
            state->posted.notify_all();
        };
    }

    // Runs what is queued now (and what those tasks queue); the number of tasks run.
    int runPending() {
        int ran = 0;
        while (auto task = take()) {
            task();
            ++ran;
        }
        return ran;
    }

    // Waits until a task is queued (a worker's reply), then runs it; false if none came in time.
    bool runNext(std::chrono::seconds timeout = std::chrono::seconds(20)) {
        std::function<void()> task;
        {
            std::unique_lock lock(state_->mutex);
            if (!state_->posted.wait_for(lock, timeout, [&] { return !state_->tasks.empty(); })) {
                return false;
            }
            task = std::move(state_->tasks.front());
            state_->tasks.pop_front();
        }
        task();
        return true;
    }

    bool isEmpty() const {
        std::lock_guard lock(state_->mutex);
        return state_->tasks.empty();
    }

private:
    std::function<void()> take() {
        std::lock_guard lock(state_->mutex);
        if (state_->tasks.empty()) {
            return {};
        }
        auto task = std::move(state_->tasks.front());
        state_->tasks.pop_front();
        return task;
    }

    struct State {
        mutable std::mutex mutex;
        std::condition_variable posted;
        std::deque<std::function<void()>> tasks;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace ekyc::sdk
