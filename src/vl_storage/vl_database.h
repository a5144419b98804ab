#pragma once

#include "vl_async/worker.h"
#include "vl_storage/sqlite.h"

#include <QScopeGuard>

#include <atomic>
#include <future>

namespace vl {

// The application database: one connection on a thread of its own. Jobs run in the order given,
// whether or not anybody awaits them, so a read sees every write that was issued before it.
//
// The subtitle tables have a second connection and thread, so that storing a long transcript holds
// up no other read. A job there starts once every job issued before it on the first connection has
// run, and jobs there run in the order given; jobs issued later on the first connection do not wait
// for it, and a write of theirs waits for the database's lock as long as a job there runs.
class VlDatabase {
public:
    explicit VlDatabase(QString file) : file_(std::move(file)) {}

    // Opens the file, creating it and its folder or upgrading it as needed.
    Future<Result<>> ensureOpen();

    // Closes both connections after the jobs given so far on either. Later jobs fail.
    Future<Result<>> close();

    // Runs `job(connection)`. Whatever it throws is a StorageFailure of `label` and "失败".
    template <class Job>
    auto run(QString label, Job job)
    {
        return guardStorage(worker_, std::move(label),
                            [this, job = std::move(job)] { return job(connection()); });
    }

    // The same on the subtitle tables' connection.
    template <class Job>
    auto runBeside(QString label, Job job)
    {
        return inTurnBeside(std::move(label),
                            [this, job = std::move(job)] { return job(besideConnection()); });
    }

private:
    template <class Body, class T = std::invoke_result_t<Body>>
    Future<Result<T>> guardStorage(Worker& worker, QString label, Body body)
    {
        return worker.run([label = std::move(label), body = std::move(body)]() -> Result<T> {
            try {
                if constexpr (std::is_void_v<T>) {
                    body();
                    return Ok();
                } else {
                    return body();
                }
            } catch (const std::exception& error) {
                return Err(StorageFailure(label + "失败", error.what()));
            }
        });
    }

    // Runs `body` on the beside worker once the first connection's jobs so far have run.
    template <class Body>
    auto inTurnBeside(QString label, Body body)
    {
        auto turn = std::make_shared<std::promise<void>>();
        worker_.run([turn] { turn->set_value(); });
        return guardStorage(besideWorker_, std::move(label),
                            [this, body = std::move(body), turn = turn->get_future().share()] {
                                turn.wait();
                                besideRuns_ = true;
                                const auto ended = qScopeGuard([this] { besideRuns_ = false; });
                                return body();
                            });
    }

    sqlite::Connection& connection();
    sqlite::Connection& besideConnection();

    const QString file_;
    std::optional<sqlite::Connection> connection_;        // the worker's alone
    std::optional<sqlite::Connection> besideConnection_;  // the beside worker's alone
    bool closed_ = false;                                 // the beside worker's
    std::atomic<bool> besideRuns_ = false;
    Worker worker_;
    Worker besideWorker_;  // last: its jobs end before the connections go
};

}  // namespace vl
