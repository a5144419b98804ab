#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"

#include <vector>

namespace vl {

// Thrown at the waiters of a future whose producer died without an answer. Left uncaught, it ends
// the waiting flow quietly. A Future<Result<T>> answers a CancelledFailure instead.
struct Abandoned : std::exception {
    const char* what() const noexcept override { return "the producer of a future is gone"; }
};

namespace detail {

struct Waiter {
    Flow* flow;
    std::coroutine_handle<> frame;
};

// Resumes, from the event loop, those of `waiters` that have not been cancelled by then.
void resumeLater(std::vector<std::weak_ptr<Waiter>> waiters);

template <class T>
struct FutureState : Outcome<T> {
    bool done = false;
    std::vector<std::weak_ptr<Waiter>> waiters;

    void finish()
    {
        done = true;
        resumeLater(std::exchange(waiters, {}));
    }
};

template <class T>
constexpr bool kIsResult = false;
template <class T>
constexpr bool kIsResult<Result<T>> = true;

template <class T>
class FutureAwaiter {
public:
    explicit FutureAwaiter(std::shared_ptr<FutureState<T>> state) : state_(std::move(state)) {}

    // Even a finished future suspends, so that a flow that was cancelled meanwhile stops here.
    bool await_ready() const { return false; }

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame)
    {
        if (state_->done)
            return frame.promise().flow->continueWith(frame);
        waiter_ = std::make_shared<Waiter>(frame.promise().flow, frame);
        std::erase_if(state_->waiters, [](const auto& other) { return other.expired(); });
        state_->waiters.push_back(waiter_);
    }

    T await_resume()
    {
        if (state_->error)
            std::rethrow_exception(state_->error);
        if constexpr (std::is_copy_constructible_v<T>) {
            if (state_.use_count() > 1)
                return *state_->value;
        }
        if constexpr (!std::is_void_v<T>)
            return std::move(*state_->value);
    }

private:
    std::shared_ptr<FutureState<T>> state_;
    std::shared_ptr<Waiter> waiter_;
};

}  // namespace detail

// The answer of work that runs elsewhere, whether or not anybody waits for it. Any number of flows
// of the UI thread may await it (one, if T can only be moved). They resume from the event loop,
// never inside the call that answers, and giving up the wait does not stop the work.
template <class T = void>
class Future {
public:
    using Value = T;

    explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}

    bool isDone() const { return state_->done; }

    auto operator co_await() const& { return detail::FutureAwaiter<T>(state_); }
    auto operator co_await() && { return detail::FutureAwaiter<T>(std::move(state_)); }

private:
    std::shared_ptr<detail::FutureState<T>> state_;
};

// The producing end of a Future, for the UI thread. Copies are one promise; the first answer
// counts. When the last copy dies unanswered, the waiters are released (see Abandoned).
template <class T = void>
class Promise {
public:
    Future<T> future() const { return Future<T>(producer_->state); }

    bool isDone() const { return producer_->state->done; }

    void resolve() const
        requires std::is_void_v<T>
    {
        if (!isDone())
            producer_->state->finish();
    }

    template <class U = T>
        requires(!std::is_void_v<T>)
    void resolve(U&& value) const
    {
        if (isDone())
            return;
        producer_->state->value.emplace(std::forward<U>(value));
        producer_->state->finish();
    }

    void fail(const std::exception_ptr& error) const
    {
        if (isDone())
            return;
        producer_->state->error = error;
        producer_->state->finish();
    }

private:
    struct Producer {
        std::shared_ptr<detail::FutureState<T>> state = std::make_shared<detail::FutureState<T>>();

        ~Producer()
        {
            if (state->done)
                return;
            if constexpr (detail::kIsResult<T>)
                state->value.emplace(Err(CancelledFailure("已取消")));
            else
                state->error = std::make_exception_ptr(Abandoned());
            state->finish();
        }
    };

    std::shared_ptr<Producer> producer_ = std::make_shared<Producer>();
};

// A future that has its answer: readyFuture(), readyFuture<Result<int>>(7).
template <class T = void, class... Value>
Future<T> readyFuture(Value&&... value)
{
    const Promise<T> promise;
    promise.resolve(std::forward<Value>(value)...);
    return promise.future();
}

// The task that awaits `future`.
template <class T>
Task<T> taskOf(Future<T> future)
{
    co_return co_await std::move(future);
}

// Runs `task` and answers `promise` with its outcome.
template <class T>
Task<> fulfil(Promise<T> promise, Task<T> task)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            promise.resolve();
        } else {
            promise.resolve(co_await task);
        }
    } catch (const Abandoned&) {
        co_return;  // dropping the promise passes it on
    } catch (const std::exception& error) {
        qCritical("Unhandled exception in a task: %s", error.what());
        promise.fail(std::current_exception());
    }
}

}  // namespace vl
