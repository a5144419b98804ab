#pragma once

#include "vl_async/scope.h"
#include "vl_core/time.h"

#include <functional>
#include <stdexcept>

// How a test waits: it runs the event loop until a condition holds. The limit is generous, for it
// only decides how long a failing test takes.
namespace vl::test {

constexpr Duration kPatience = 60s;

// For a program that a fixture runs, such as ffmpeg encoding a film: it shares the processor with
// every test beside it, and on a loaded machine takes many times as long as alone. Shorter than
// the limit that CTest sets to a whole test, so that a program that hangs is still told apart.
constexpr Duration kToolPatience = 240s;

// Whether `condition` came to hold in time: ASSERT_TRUE(eventually([&] { return done; })).
[[nodiscard]] bool eventually(const std::function<bool()>& condition, Duration limit = kPatience);

// Serves the events that are already due.
void settle();

// The answer of a future, a task or a coroutine lambda. Throws when none comes in time.
template <class T>
T await(Future<T> future, Duration limit = kPatience)
{
    if (!eventually([&] { return future.isDone(); }, limit))
        throw std::runtime_error("no answer in time");
    return std::move(future).operator co_await().await_resume();
}

template <class T>
T await(Task<T> task, Duration limit = kPatience)
{
    Scope scope;
    return await(scope.start(std::move(task)), limit);
}

template <std::invocable Body>
auto await(Body body)
{
    return await(taskOf(std::move(body)));
}

}  // namespace vl::test
