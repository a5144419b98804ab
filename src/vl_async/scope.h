#pragma once

#include "vl_async/future.h"
#include "vl_async/task.h"

#include <stop_token>

namespace vl {

// Owns running flows and cancels them when it is destroyed. Declare it as the last member of the
// object whose coroutines it runs, so that they are gone before anything that they use.
class Scope {
public:
    Scope() = default;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

    // Runs `task` at once, up to its first real wait.
    void spawn(Task<> task);

    // The same for a coroutine lambda, whose captures live as long as the flow.
    template <std::invocable Body>
    void spawn(Body body)
    {
        spawn(taskOf(std::move(body)));
    }

    // Like `spawn`, for a task whose answer somebody may want. A caller that can outlive this
    // scope awaits the future, which releases it when the flow is cancelled.
    template <class T>
    Future<T> start(Task<T> task)
    {
        const Promise<T> promise;
        spawn(fulfil(promise, std::move(task)));
        return promise.future();
    }

    template <std::invocable Body>
    auto start(Body body)
    {
        return start(taskOf(std::move(body)));
    }

    // Cancels the running flows and spawns `task` in their place.
    void restart(Task<> task);

    // Destroys every flow. One that is running, as the caller may be, stops at its next co_await.
    void cancel();

    bool isRunning() const { return !flows_.empty(); }

    // Asked to stop when the flows are cancelled. Work that they started elsewhere, such as a job
    // of a worker or of the database, cannot be destroyed with them: it is told by this.
    std::stop_token stopToken();

private:
    detail::Flow::List flows_;
    std::stop_source stop_{std::nostopstate};  // made when first asked for
    bool closed_ = false;
};

}  // namespace vl
