/*
 * Helpers for the background workers: one names a thread, one logs a request that threw, and one
 * makes an executor that runs each task at once on the calling thread.
 */
#include "ekyc_sdk/utils/background_worker.h"

#include "ekyc_sdk/utils/executor.h"
#include "ekyc_sdk/utils/sdk_log.h"

#include <pthread.h>

namespace ekyc::sdk {

void nameCurrentThread(const std::string& name) {
#if defined(__APPLE__)
    // On Apple platforms the call can only name the calling thread, so no handle is passed.
    pthread_setname_np(name.c_str());
#elif defined(__linux__)
    // Linux keeps at most 15 characters of a thread's name.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
#else
    (void)name;
#endif
}

void logWorkerFailure(const std::string& what) {
    log("Worker request failed: " + what);
}

Executor immediateExecutor() {
    // Runs the task on the caller's thread before returning; nothing is queued.
    return [](std::function<void()> task) { task(); };
}

} // namespace ekyc::sdk
