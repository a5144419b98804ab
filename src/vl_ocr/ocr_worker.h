#pragma once

#include "vl_async/worker.h"
#include "vl_ocr/ocr_bridge_client.h"
#include "vl_platform/memory.h"

#include <future>
#include <latch>

namespace vl {

// A thread for the bridge, which is loaded there by the first job. The engines that the bridge
// starts go with it. Destroying it asks the jobs to stop and does not wait for them, but the
// program does not end before the thread has let go of its engines.
class OcrWorker {
public:
    explicit OcrWorker(QString bridgePath) : bridgePath_(std::move(bridgePath)) {}
    OcrWorker(const OcrWorker&) = delete;
    OcrWorker& operator=(const OcrWorker&) = delete;

    ~OcrWorker()
    {
        stop_.request_stop();
        runOnWorker([thread = std::move(thread_), end = end_]() mutable {
            thread.reset();
            end->await();
            // The engines leave most of what they took among the thread's free memory.
            returnFreedMemory();
        });
    }

    // Another thread for the same bridge, with engines of its own: work given to both is done side
    // by side.
    std::unique_ptr<OcrWorker> sibling() const { return std::make_unique<OcrWorker>(bridgePath_); }

    // For a long job to capture and poll.
    CancelCheck cancelCheck() const
    {
        return [stop = stop_.get_token()] { return stop.stop_requested(); };
    }

    // `job(bridge)` answers a Result.
    template <std::invocable<const OcrBridgeClient&> Job>
    auto run(Job job)
    {
        return thread_->run([path = bridgePath_, end = end_, job = std::move(job)]() mutable {
            ThreadEnd::watchThisThread(end);
            return OcrBridgeClient::load(path).and_then(job);
        });
    }

    // The same for a job of another worker, which waits for the answer there: never on the UI
    // thread, through whose events `run` answers.
    template <std::invocable<const OcrBridgeClient&> Job>
    auto runForWaiter(Job job)
    {
        using Answer = decltype(std::declval<Result<OcrBridgeClient>>().and_then(job));
        auto promise = std::make_shared<std::promise<Answer>>();
        std::future<Answer> answer = promise->get_future();
        thread_->run([path = bridgePath_, end = end_, job = std::move(job), promise]() mutable {
            ThreadEnd::watchThisThread(end);
            promise->set_value(OcrBridgeClient::load(path).and_then(job));
        });
        return answer;
    }

private:
    // Joining a pooled thread answers before the thread's own objects are destroyed, the bridge's
    // engines among them. A program that ended meanwhile would take the engines' shared data
    // away from under them. An object made before the bridge's is destroyed after them.
    class ThreadEnd {
    public:
        // On the worker's thread, before its first call of the bridge.
        static void watchThisThread(const std::shared_ptr<ThreadEnd>& end)
        {
            struct Witness {
                std::shared_ptr<ThreadEnd> end;
                ~Witness()
                {
                    if (end)
                        end->ended_.count_down();
                }
            };
            thread_local Witness witness;
            if (!witness.end) {
                witness.end = end;
                end->watched_ = true;
            }
        }

        // After the thread has been joined.
        void await()
        {
            if (watched_)
                ended_.wait();
        }

    private:
        std::atomic<bool> watched_ = false;
        std::latch ended_{1};
    };

    QString bridgePath_;
    std::stop_source stop_;
    std::shared_ptr<ThreadEnd> end_ = std::make_shared<ThreadEnd>();
    std::unique_ptr<Worker> thread_ = std::make_unique<Worker>();
};

}  // namespace vl
