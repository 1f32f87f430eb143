#pragma once

#include <functional>

namespace ekyc::sdk {

// Runs a task on the app's user-interface thread, later. It must be callable from any thread
// and must not run the task inside the call when that call comes from another thread (a Qt app
// passes e.g. [ctx](auto task) { QMetaObject::invokeMethod(ctx, std::move(task)); }).
using Executor = std::function<void(std::function<void()> task)>;

// Runs every task inside the call; for single-threaded tools that have no event loop.
Executor immediateExecutor();

} // namespace ekyc::sdk
