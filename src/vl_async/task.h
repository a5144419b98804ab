#pragma once

#include "vl_async/flow.h"

#include <concepts>
#include <exception>
#include <optional>
#include <utility>

namespace vl {
namespace detail {

// How a piece of work ended: with a value or with an exception.
template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;

    void return_value(T result) { value.emplace(std::move(result)); }
};

template <>
struct Outcome<void> {
    std::exception_ptr error;

    void return_void() {}
};

}  // namespace detail

// A coroutine of the UI thread. It does nothing until it is awaited or handed to a Scope, and it
// is cancelled by being destroyed: its locals are destroyed and its next line never runs. So it
// takes its parameters by value and cleans up by RAII.
template <class T = void>
class [[nodiscard]] Task {
public:
    using Value = T;

    struct promise_type : detail::Outcome<T> {
        detail::Flow* flow = nullptr;
        std::coroutine_handle<> caller;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        void unhandled_exception() { this->error = std::current_exception(); }

        std::suspend_always final_suspend() noexcept
        {
            flow->continueWith(caller);
            return {};
        }
    };

    Task(Task&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}

    Task& operator=(Task&& other) noexcept
    {
        std::swap(frame_, other.frame_);
        return *this;
    }

    ~Task()
    {
        if (frame_)
            frame_.destroy();
    }

    bool await_ready() const { return false; }

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> caller)
    {
        promise_type& promise = frame_.promise();
        promise.flow = caller.promise().flow;
        promise.caller = caller;
        promise.flow->continueWith(frame_);
    }

    T await_resume()
    {
        if (frame_.promise().error)
            std::rethrow_exception(frame_.promise().error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*frame_.promise().value);
    }

    // Gives up the task as a new flow of `owner` and runs it. For Scope.
    void launch(detail::Flow::List& owner) &&
    {
        const Handle frame = std::exchange(frame_, {});
        const auto flow = detail::Flow::create(frame, owner);
        frame.promise().flow = flow.get();
        flow->resume(frame);
    }

private:
    using Handle = std::coroutine_handle<promise_type>;

    explicit Task(Handle frame) : frame_(frame) {}

    Handle frame_;
};

// The task that calls `body` and awaits its answer, a Task or a Future. It keeps the captures of a
// coroutine lambda alive, which calling the lambda directly does not.
template <std::invocable Body>
Task<typename std::invoke_result_t<Body>::Value> taskOf(Body body)
{
    co_return co_await body();
}

}  // namespace vl
