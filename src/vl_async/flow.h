#pragma once

#include <coroutine>
#include <list>
#include <memory>

namespace vl::detail {

// One chain of coroutine frames, each awaiting the next. Every resumption passes through `resume`,
// a trampoline, so the stack stays flat and a flow is never destroyed while one of its frames runs.
class Flow : public std::enable_shared_from_this<Flow> {
public:
    using List = std::list<std::shared_ptr<Flow>>;

    // Owns the frame `top` and stays in `owner` until it ends or is cancelled.
    static std::shared_ptr<Flow> create(std::coroutine_handle<> top, List& owner);

    // Cancels every flow of `owner`. None of them runs again, whatever the others' clean-up does.
    static void cancelAll(List& owner);

    // Runs `frame`, and the frames that it passes control to, up to the next real wait.
    void resume(std::coroutine_handle<> frame);

    // Called by a frame that is suspending: `frame` runs next.
    void continueWith(std::coroutine_handle<> frame) { next_ = frame; }

private:
    void end();

    std::coroutine_handle<> top_;
    std::coroutine_handle<> next_;
    List* owner_ = nullptr;
    List::iterator place_;
    bool running_ = false;
    bool cancelled_ = false;
};

}  // namespace vl::detail
