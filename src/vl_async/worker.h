#pragma once

#include "vl_async/future.h"
#include "vl_async/ui_thread.h"
#include "vl_core/time.h"

#include <QScopeGuard>
#include <QThreadPool>

#include <functional>
#include <stop_token>

// Disk-bound and CPU-bound work leaves the UI thread here. A job may outlive the flow that waits
// for it, so it captures what it needs by value.
namespace vl {
namespace detail {

QThreadPool& sharedPool();

template <class Job>
auto submit(QThreadPool& pool, Job job)
{
    using T = std::invoke_result_t<Job&>;
    struct Errand {
        std::optional<Job> job;
        Outcome<T> outcome;
        Promise<T> promise;

        void runJob()
        {
            try {
                if constexpr (std::is_void_v<T>)
                    (*job)();
                else
                    outcome.value.emplace((*job)());
            } catch (...) {
                outcome.error = std::current_exception();
            }
            job.reset();
        }

        void answer()
        {
            if (outcome.error)
                promise.fail(outcome.error);
            else if constexpr (std::is_void_v<T>)
                promise.resolve();
            else
                promise.resolve(std::move(*outcome.value));
        }
    };

    auto errand = std::make_shared<Errand>(std::move(job));
    Future<T> future = errand->promise.future();
    pool.start([errand = std::move(errand)]() mutable {
        errand->runJob();
        postToUiThread([errand = std::move(errand)] { errand->answer(); });
    });
    return future;
}

}  // namespace detail

// Made in main just after the application, so that it goes just before it: the jobs that the
// windows' teardown handed to the workers then finish while the application is still there to
// take their answers. The event loop has ended by then, so the wait holds up nothing.
//
// A job stuck in the sound server, the session bus or a stalled disk would keep the process alive
// after its windows have gone, so the wait ends after `limit`: the process then ends at once,
// with a failure status, before anything that such a job may still use is destroyed. No data is
// at stake: the database runs its jobs on threads of its own, which it waits for when it goes,
// and files are written under a temporary name and renamed.
class FinishWorkersAtExit {
public:
    static constexpr Duration kLimit = 5s;

    explicit FinishWorkersAtExit(Duration limit = kLimit) : limit_(limit) {}
    ~FinishWorkersAtExit();
    FinishWorkersAtExit(const FinishWorkersAtExit&) = delete;
    FinishWorkersAtExit& operator=(const FinishWorkersAtExit&) = delete;

private:
    Duration limit_;
};

// Starts `job` on a thread of the shared pool. It runs to its end, awaited or not.
template <std::invocable Job>
Future<std::invoke_result_t<Job&>> runOnWorker(Job job)
{
    return detail::submit(detail::sharedPool(), std::move(job));
}

// The same for a long job, which is asked to stop when the waiting flow is cancelled.
template <std::invocable<std::stop_token> Job>
Task<std::invoke_result_t<Job&, std::stop_token>> runOnWorker(Job job)
{
    std::stop_source source;
    const auto stopOnCancel = qScopeGuard([&] { source.request_stop(); });
    co_return co_await runOnWorker(
        [job = std::move(job), stop = source.get_token()]() mutable { return job(stop); });
}

// Lets a worker free `value`, which may take a while: a million records, say.
template <class T>
void freeOnWorker(T value)
{
    runOnWorker([held = std::move(value)] {});
}

// One thread of its own that runs jobs in the order given: for a connection, an engine or a file
// that only one thread may touch. Destroying it waits for the jobs already given.
class Worker {
public:
    Worker();

    template <std::invocable Job>
    Future<std::invoke_result_t<Job&>> run(Job job)
    {
        return detail::submit(thread_, std::move(job));
    }

private:
    QThreadPool thread_;
};

}  // namespace vl
