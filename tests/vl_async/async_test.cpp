/*
 * Checks the coroutine layer: tasks run inside a Scope, futures answer their waiters through the
 * event loop, and workers and child processes bring results back from elsewhere. Most tests start
 * flows, let the loop run with settle, await or eventually, and then look at what the flows left
 * behind. Cancelling or destroying a Scope ends its flows, and the tests follow that rule through
 * futures, timeouts, worker jobs and processes. Variables that flows write to are declared before
 * their Scope, so they outlive it.
 */
#include "support/test.h"
#include "vl_async/child_process.h"
#include "vl_async/serial_queue.h"
#include "vl_async/waiting.h"
#include "vl_async/worker.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <future>

namespace vl::test {
namespace {

using testing::ElementsAre;

// Answers the value once the time has passed; different delays let tests choose which task
// finishes first.
Task<int> after(Duration time, int value)
{
    co_await sleep(time);
    co_return value;
}

// Waits for ever and notes when it is cancelled.
Task<> hang(bool* cancelled)
{
    // The guard lives in the coroutine's frame, so it runs when the frame is destroyed, although
    // the await below never returns.
    const auto note = qScopeGuard([=] { *cancelled = true; });
    // Kept in the frame as well: a promise that died here would release its waiter instead of
    // leaving it hanging.
    const Promise<> never;
    co_await never.future();
}

TEST(Scope, NeverResumesAFlowAfterItsOwnerIsGone)
{
    const Promise<> gate;
    bool resumed = false;
    {
        Scope scope;
        scope.spawn([&]() -> Task<> {
            co_await gate.future();
            resumed = true;
        });
        // Resolving only queues the resumption, so the scope's end comes first and must still
        // prevent it.
        gate.resolve();  // the resumption is already on its way
    }
    settle();
    EXPECT_FALSE(resumed);
}

TEST(Scope, AFlowThatCancelsItselfStopsAtItsNextAwait)
{
    std::vector<int> steps;
    Scope scope;
    scope.spawn([&]() -> Task<> {
        // Cancelling from within does not cut the running code short: step 1 is still noted, and
        // the flow ends at the await even though that future is ready.
        scope.cancel();
        steps.push_back(1);
        co_await readyFuture();
        steps.push_back(2);
    });
    settle();
    EXPECT_THAT(steps, ElementsAre(1));
    EXPECT_FALSE(scope.isRunning());
}

// What a scope's flows started elsewhere is told to stop with them; what they start after a cancel
// is not told of that cancel.
TEST(Scope, AsksWorkStartedElsewhereToStopWithItsFlows)
{
    // Held in an optional so that reset can destroy it while the test still holds its tokens.
    std::optional<Scope> scope(std::in_place);
    const std::stop_token first = scope->stopToken();
    scope->cancel();
    // Taken after the cancel, this token belongs to a fresh stop state, which only the scope's
    // destruction triggers.
    const std::stop_token second = scope->stopToken();
    EXPECT_TRUE(first.stop_requested());
    EXPECT_FALSE(second.stop_requested());
    scope.reset();
    EXPECT_TRUE(second.stop_requested());
}

TEST(Task, ManyFinishedAwaitsKeepTheStackFlat)
{
    // If each await of a finished future resumed through a nested call, 200,000 of them would pile
    // up on the stack.
    const int sum = await([]() -> Task<int> {
        int total = 0;
        for (int i = 0; i < 200'000; ++i)
            total += co_await readyFuture<int>(1);
        co_return total;
    });
    EXPECT_EQ(sum, 200'000);
}

TEST(Future, AnswersEveryWaiterFromTheEventLoop)
{
    const Promise<QString> promise;
    QStringList seen;
    Scope scope;
    for (int i = 0; i < 2; ++i)
        scope.spawn([&]() -> Task<> { seen.append(co_await promise.future()); });
    // The first value stands: the second resolve is ignored, and both waiters see "first". Neither
    // runs inside resolve, hence the empty list just after it.
    promise.resolve("first");
    promise.resolve("second");
    EXPECT_TRUE(seen.isEmpty());
    settle();
    EXPECT_THAT(seen, ElementsAre("first", "first"));
}

TEST(Future, ReleasesItsWaitersWhenTheProducerDies)
{
    Scope producer;
    // The same cancellation reaches the waiter in two forms: a plain value type has no room for a
    // failure, so await throws Abandoned, while a Result carries a CancelledFailure.
    const auto plain = producer.start(after(1h, 1));
    const auto result =
        producer.start([]() -> Task<Result<int>> { co_return co_await after(1h, 1); });
    producer.cancel();
    EXPECT_THROW(await(plain), Abandoned);
    EXPECT_TRUE(await(result).error().is<CancelledFailure>());
}

TEST(Timeouts, OneCancelsAndTheOtherOnlyStopsWaiting)
{
    bool cancelled = false;
    // withTimeout owns the task and destroys it when time runs out, which sets the flag through
    // the guard in hang.
    EXPECT_FALSE(await(withTimeout(hang(&cancelled), 1ms)));
    EXPECT_TRUE(cancelled);

    cancelled = false;
    Scope scope;
    // waitAtMost has only a future, so the task goes on in its scope. It is cancelled when the
    // scope ends, and writes to the flag then, which is why the flag is declared first.
    EXPECT_FALSE(await(waitAtMost(scope.start(hang(&cancelled)), 1ms)));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(await(withTimeout(after(1ms, 7), 1h)), 7);
}

TEST(Waiting, WhenAllKeepsTheOrderGiven)
{
    std::vector<Task<int>> tasks;
    // The first task finishes last, so an answer in order of completion would be 2, 1.
    tasks.push_back(after(20ms, 1));
    tasks.push_back(after(0ms, 2));
    EXPECT_THAT(await(whenAll(std::move(tasks))), ElementsAre(1, 2));
}

TEST(Waiting, ASignalOrTheEndOfItsSender)
{
    auto sender = std::make_unique<QObject>();
    Scope scope;
    // Each flow waits for the signal and then tests the name: setting "a" satisfies one and leaves
    // the other waiting until the sender's destruction answers it with false.
    const auto named = [&](const char* name) {
        return scope.start(until(sender.get(), &QObject::objectNameChanged,
                                 [&, name] { return sender->objectName() == name; }));
    };
    const auto reached = named("a");
    const auto never = named("b");
    sender->setObjectName("a");
    EXPECT_TRUE(await(reached));
    sender.reset();
    EXPECT_FALSE(await(never));
}

TEST(SerialQueue, RunsOneAtATimeAndSurvivesAnAbandonedTask)
{
    std::vector<int> order;
    SerialQueue queue;
    queue.run([&]() -> Task<> { order.push_back(co_await after(20ms, 1)); });
    // The temporary promise dies at the end of this statement, so the queued task can never get a
    // value; the queue must still go on to the next one.
    queue.run(taskOf(Promise<>().future()));
    queue.run([&]() -> Task<> { order.push_back(co_await after(0ms, 2)); });
    await(queue.drained());
    EXPECT_THAT(order, ElementsAre(1, 2));
}

TEST(Worker, AnswersValuesAndExceptionsFromAnotherThread)
{
    EXPECT_NE(await(runOnWorker([] { return QThread::currentThread(); })),
              QThread::currentThread());
    // A unique_ptr cannot be copied, so the answer has to be moved all the way from the worker to
    // the waiter.
    EXPECT_EQ(*await(runOnWorker([] { return std::make_unique<int>(3); })), 3);
    EXPECT_THROW(await(runOnWorker([] { throw std::logic_error("bad"); })), std::logic_error);
}

TEST(Worker, ALongJobIsAskedToStopOnCancellation)
{
    std::atomic<bool> stopped = false;
    Scope scope;
    // A running thread cannot be interrupted from outside; the job ends only because it polls the
    // token that the scope's cancel triggers.
    scope.start(runOnWorker([&](std::stop_token stop) {
        while (!stop.stop_requested())
            QThread::yieldCurrentThread();
        stopped = true;
    }));
    scope.cancel();
    EXPECT_TRUE(eventually([&] { return stopped.load(); }));
}

TEST(Worker, FinishesItsJobsInOrderBeforeItGoes)
{
    std::vector<int> order;
    {
        // The destructor waits for the queued jobs, so the vector may be read without a lock after
        // this block.
        Worker worker;
        for (int i = 0; i < 3; ++i)
            worker.run([&order, i] { order.push_back(i); });
    }
    EXPECT_THAT(order, ElementsAre(0, 1, 2));
}

// The jobs of the shared pool are waited for at exit, but one that is stuck does not keep the
// process alive: it ends with a failure, and says why on the standard error.
TEST(Worker, TheEndOfAProgramWaitsForItsJobsButNotForOneThatIsStuck)
{
    // Runs the checked statement in a freshly started process, since forking one that already has
    // threads could leave locks held for ever.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit codes tell the cases apart: 7 when the job ended before the guard let go, 8 when the
    // guard did not wait. A stuck job never gets as far as _Exit, because the guard ends the
    // process first.
    const auto leaveWith = [](bool stuck) {
        std::atomic<bool> ended = false;
        {
            const FinishWorkersAtExit workers(200ms);
            runOnWorker([stuck, &ended] {
                if (stuck)
                    std::promise<void>().get_future().wait();
                ended = true;
            });
        }
        // Leaves without running the destructors of static objects, so nothing but the guard can
        // affect the code.
        std::_Exit(ended ? 7 : 8);
    };
    EXPECT_EXIT(leaveWith(false), testing::ExitedWithCode(7), "");
    EXPECT_EXIT(leaveWith(true), testing::ExitedWithCode(EXIT_FAILURE),
                "jobs of the workers still running after 200 ms: 1;");
}

TEST(ChildProcess, ReportsHowItEnded)
{
    using End = ProcessResult::End;
    const auto exited = await(runProcess({"sh", {"-c", "echo out; echo err >&2; exit 3"}, {}, {}}));
    EXPECT_EQ(exited.exitCode, 3);
    EXPECT_EQ(exited.output, "out\n");
    EXPECT_EQ(exited.errorText, "err\n");
    EXPECT_EQ(await(runProcess({.program = "/no/such/program"})).end, End::FailedToStart);
    // Sleeps far longer than the limit of 1 ms, so only the timeout can end it.
    EXPECT_EQ(await(runProcess({.program = "sleep", .arguments = {"600"}, .timeout = 1ms})).end,
              End::TimedOut);
}

TEST(ChildProcess, IsKilledOnCancellation)
{
    QString entry;
    Scope scope;
    // The shell prints its own process id, and exec keeps that id for sleep, so the /proc entry
    // vanishes only when the sleeping process itself is gone.
    scope.start(
        runProcess({.program = "sh",
                    .arguments = {"-c", "echo $$; exec sleep 600"},
                    .onOutput = [&](const QByteArray& id) { entry = "/proc/" + id.trimmed(); }}));
    // Cancelling earlier could hit the process before it has told its id.
    ASSERT_TRUE(eventually([&] { return !entry.isEmpty(); }));
    scope.cancel();
    EXPECT_TRUE(eventually([&] { return !QFile::exists(entry); }));
}

}  // namespace
}  // namespace vl::test
