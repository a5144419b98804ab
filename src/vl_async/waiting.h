#pragma once

#include "vl_async/scope.h"
#include "vl_core/time.h"

#include <QObject>
#include <QPointer>

#include <tuple>
#include <vector>

// The ways in which a flow waits: for time, for a signal, for other tasks.
namespace vl {

Task<> sleep(Duration time);

// Lets the event loop serve input and painting before the flow goes on.
Task<> yieldToEventLoop();

// Waits for the next emission of `signal`. False when the sender is destroyed first.
template <class Sender, class Signal>
Task<bool> nextSignal(Sender* sender, Signal signal)
{
    const Promise<bool> emitted;
    const QObject connections;
    QObject::connect(sender, signal, &connections, [&] { emitted.resolve(true); });
    QObject::connect(sender, &QObject::destroyed, &connections, [&] { emitted.resolve(false); });
    co_return co_await emitted.future();
}

// Waits until `holds()`, asking now and after emissions of `signal`. False when the sender is
// destroyed first.
template <class Sender, class Signal, std::predicate Condition>
Task<bool> until(Sender* sender, Signal signal, Condition holds)
{
    const QPointer<Sender> alive(sender);
    while (alive && !holds())
        co_await nextSignal(sender, signal);
    co_return !alive.isNull();
}

// What a time-limited wait answers: the value or nothing; for work without a value, whether it
// ended in time.
template <class T>
using InTime = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

// Runs `task` and cancels it when `limit` is over.
template <class T>
Task<InTime<T>> withTimeout(Task<T> task, Duration limit)
{
    const Promise<InTime<T>> first;
    Scope racers;
    racers.spawn([&]() -> Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                first.resolve(true);
            } else {
                first.resolve(InTime<T>(std::in_place, co_await task));
            }
        } catch (...) {
            first.fail(std::current_exception());
        }
    });
    racers.spawn([&]() -> Task<> {
        co_await sleep(limit);
        first.resolve(InTime<T>{});
    });
    co_return co_await first.future();
}

// Stops waiting for `future` when `limit` is over. The work behind it goes on.
template <class T>
Task<InTime<T>> waitAtMost(Future<T> future, Duration limit)
{
    return withTimeout(taskOf(std::move(future)), limit);
}

// Runs the tasks side by side and answers their values in the order given.
template <class T>
Task<std::vector<T>> whenAll(std::vector<Task<T>> tasks)
{
    Scope running;
    std::vector<Future<T>> futures;
    futures.reserve(tasks.size());
    for (Task<T>& task : tasks)
        futures.push_back(running.start(std::move(task)));
    std::vector<T> values;
    values.reserve(futures.size());
    for (Future<T>& future : futures)
        values.push_back(co_await std::move(future));
    co_return values;
}

Task<> whenAll(std::vector<Task<>> tasks);

}  // namespace vl
