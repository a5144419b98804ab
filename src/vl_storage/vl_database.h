#pragma once

#include "vl_async/worker.h"
#include "vl_storage/sqlite.h"

namespace vl {

// The application database: one connection on a thread of its own. Jobs run in the order given,
// whether or not anybody awaits them, so a read sees every write that was issued before it.
class VlDatabase {
public:
    explicit VlDatabase(QString file) : file_(std::move(file)) {}

    // Opens the file, creating it and its folder or upgrading it as needed.
    Future<Result<>> ensureOpen();

    // Closes the connection after the jobs given so far. Later jobs fail.
    Future<Result<>> close();

    // Runs `job(connection)`. Whatever it throws is a StorageFailure of `label` and "失败".
    template <class Job>
    auto run(QString label, Job job)
    {
        return guardStorage(std::move(label),
                            [this, job = std::move(job)] { return job(connection()); });
    }

private:
    template <class Body, class T = std::invoke_result_t<Body>>
    Future<Result<T>> guardStorage(QString label, Body body)
    {
        return worker_.run([label = std::move(label), body = std::move(body)]() -> Result<T> {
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

    sqlite::Connection& connection();

    const QString file_;
    std::optional<sqlite::Connection> connection_;  // the worker's alone
    Worker worker_;
};

}  // namespace vl
