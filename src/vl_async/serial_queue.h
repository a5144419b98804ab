#pragma once

#include "vl_async/scope.h"

#include <deque>

namespace vl {

// Runs tasks one at a time, in the order given. Destroying it cancels them all, so it is declared
// last, like a Scope.
class SerialQueue {
public:
    template <class T>
    Future<T> run(Task<T> task)
    {
        const Promise<T> promise;
        enqueue(fulfil(promise, std::move(task)));
        return promise.future();
    }

    template <std::invocable Body>
    auto run(Body body)
    {
        return run(taskOf(std::move(body)));
    }

    // Answers once everything queued so far has ended.
    Future<> drained();

    // Cancels the running task and drops the waiting ones.
    void cancel();

    bool isRunning() const { return runner_.isRunning(); }

private:
    void enqueue(Task<> task);
    Task<> runAll();

    std::deque<Task<>> waiting_;
    Scope runner_;
};

}  // namespace vl
