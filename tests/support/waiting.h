#pragma once

#include "vl_async/scope.h"
#include "vl_core/time.h"

#include <functional>
#include <stdexcept>

// How a test waits: it runs the event loop until a condition holds. The limit is generous, for it
// only decides how long a failing test takes.
namespace vl::test {

constexpr Duration kPatience = 60s;

// Whether `condition` came to hold in time: ASSERT_TRUE(eventually([&] { return done; })).
[[nodiscard]] bool eventually(const std::function<bool()>& condition, Duration limit = kPatience);

// Serves the events that are already due.
void settle();

// The answer of a future, a task or a coroutine lambda. Throws when none comes in time.
template <class T>
T await(Future<T> future)
{
    if (!eventually([&] { return future.isDone(); }))
        throw std::runtime_error("no answer in time");
    return std::move(future).operator co_await().await_resume();
}

template <class T>
T await(Task<T> task)
{
    Scope scope;
    return await(scope.start(std::move(task)));
}

template <std::invocable Body>
auto await(Body body)
{
    return await(taskOf(std::move(body)));
}

}  // namespace vl::test
