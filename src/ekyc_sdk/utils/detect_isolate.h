#pragma once

#include "ekyc_sdk/ai_service/detector.h"
#include "ekyc_sdk/utils/background_worker.h"
#include "ekyc_sdk/utils/inage_utils.h"
#include "ekyc_sdk/utils/isolate_messages.h"

#include <memory>
#include <optional>

namespace ekyc::sdk {

// Owner, on the user-interface thread, of a face worker thread: starts it, learns its address
// when the worker announces itself, sends it requests and stops it.
template <class Request> class IsolateOwner {
public:
    IsolateOwner(const IsolateOwner&) = delete;
    IsolateOwner& operator=(const IsolateOwner&) = delete;
    ~IsolateOwner() { stop(); }

    // Requests can be sent once the worker's announcement has reached this thread.
    bool hasStarted() const { return sendPort_ != nullptr; }
    bool send(Request request) { return sendPort_ && sendPort_->push(std::move(request)); }
    // Joins the worker after the request it is working on; what is queued is dropped.
    void stop() { worker_.stop(); }

protected:
    using Inbox = typename BackgroundWorker<Request>::Inbox;

    explicit IsolateOwner(Executor uiExecutor)
        : receivePort_(std::move(uiExecutor), [this](Inbox inbox) { sendPort_ = inbox; }) {}

    void startWorker(typename BackgroundWorker<Request>::Body body) {
        worker_.start("InferenceIsolate", std::move(body), receivePort_.sendPort());
    }

private:
    ReceivePort<Inbox> receivePort_;
    Inbox sendPort_;
    BackgroundWorker<Request> worker_;
};

// What the detection worker keeps from one request to the next: the conversion's working
// memory, the detector around the interpreter it was last given, with its anchors, and the
// last frame, which its reply shares.
struct DetectWorkspace {
    FrameScratch frame;
    std::optional<Detector> detector;
    std::uintptr_t detectorAddress = 0;
    std::shared_ptr<const CameraImage> lastFrame;
};

// The face-detection worker: converts a frame, turns it upright, finds the faces of the whole
// frame and of the part under the capture frame.
class DetectIsolate : public IsolateOwner<IsolateData> {
public:
    DetectIsolate(Executor uiExecutor, Platform platform);
    void start();

    // The worker's body for one request; replies on the request's port. `workspace` is the
    // worker's own, kept from frame to frame.
    static void handle(IsolateData& request, Platform platform,
                       DetectWorkspace* workspace = nullptr);

private:
    Platform platform_;
};

} // namespace ekyc::sdk
