#pragma once

#include "vl_async/worker.h"
#include "vl_ocr/ocr_bridge_client.h"

namespace vl {

// A thread for the bridge, which is loaded there by the first job. The engines that the bridge
// starts go with it. Destroying it asks the jobs to stop and does not wait for them.
class OcrWorker {
public:
    explicit OcrWorker(QString bridgePath) : bridgePath_(std::move(bridgePath)) {}
    OcrWorker(const OcrWorker&) = delete;
    OcrWorker& operator=(const OcrWorker&) = delete;

    ~OcrWorker()
    {
        stop_.request_stop();
        runOnWorker([thread = std::move(thread_)] {});
    }

    // For a long job to capture and poll.
    CancelCheck cancelCheck() const
    {
        return [stop = stop_.get_token()] { return stop.stop_requested(); };
    }

    // `job(bridge)` answers a Result.
    template <std::invocable<const OcrBridgeClient&> Job>
    auto run(Job job)
    {
        return thread_->run([path = bridgePath_, job = std::move(job)]() mutable {
            return OcrBridgeClient::load(path).and_then(job);
        });
    }

private:
    QString bridgePath_;
    std::stop_source stop_;
    std::unique_ptr<Worker> thread_ = std::make_unique<Worker>();
};

}  // namespace vl
