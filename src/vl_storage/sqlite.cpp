/*
 * Wraps SQLite's C interface so that errors arrive as exceptions and handles free themselves. A
 * Connection compiles each SQL text once and keeps the statement; a Cursor borrows it for one run,
 * binds the values in order and steps through the rows; a Row reads from the row the statement
 * stands on. As the statement is shared, a Row is good only until the next step, and the Cursor
 * has to leave the statement reset and unbound for its next use.
 */
#include "vl_storage/sqlite.h"

#include <QFile>
#include <QScopeGuard>

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace vl::sqlite {
namespace {

constexpr std::chrono::milliseconds kBusyWait{5000};  // a second instance may be writing

void check(sqlite3* database, int status)
{
    if (status != SQLITE_OK)
        throw Error(sqlite3_errmsg(database));
}

void check(sqlite3_stmt* statement, int status)
{
    check(sqlite3_db_handle(statement), status);
}

}  // namespace

int Row::indexOf(std::string_view column) const
{
    for (int index = 0, count = sqlite3_column_count(statement_); index < count; ++index) {
        if (column == sqlite3_column_name(statement_, index))
            return index;
    }
    throw Error("no column " + std::string(column));
}

bool Row::isNull(int index) const
{
    return sqlite3_column_type(statement_, index) == SQLITE_NULL;
}

// Has to run before the value is fetched: SQLite's column functions convert silently, and the type
// reported after a conversion is undefined. NULL is a type of its own, so it throws here too
// unless Row::optional has caught it first.
void Row::expectType(int index, int type) const
{
    if (sqlite3_column_type(statement_, index) != type)
        throw Error(std::string("wrong type in column ") + sqlite3_column_name(statement_, index));
}

void Row::read(int index, QString& value) const
{
    expectType(index, SQLITE_TEXT);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    value = QString::fromUtf8(text, sqlite3_column_bytes(statement_, index));
}

void Row::read(int index, QByteArray& value) const
{
    expectType(index, SQLITE_BLOB);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, index));
    value = QByteArray(bytes, sqlite3_column_bytes(statement_, index));
}

void Row::read(int index, int& value) const
{
    expectType(index, SQLITE_INTEGER);
    value = sqlite3_column_int(statement_, index);
}

void Row::read(int index, std::int64_t& value) const
{
    expectType(index, SQLITE_INTEGER);
    value = sqlite3_column_int64(statement_, index);
}

void Row::read(int index, double& value) const
{
    // Whole numbers are taken too: an integer 2 is read as 2.0.
    if (sqlite3_column_type(statement_, index) != SQLITE_INTEGER)
        expectType(index, SQLITE_FLOAT);
    value = sqlite3_column_double(statement_, index);
}

void Row::read(int index, Duration& value) const
{
    expectType(index, SQLITE_INTEGER);
    value = Duration(sqlite3_column_int64(statement_, index));
}

void Row::read(int index, Timestamp& value) const
{
    expectType(index, SQLITE_INTEGER);
    value = Timestamp(Duration(sqlite3_column_int64(statement_, index)));
}

// Resetting keeps the bound values, so they are cleared separately. The status of the reset is
// ignored, as it only repeats an error that next() has already thrown.
Cursor::~Cursor()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

void Cursor::bind(const QString& value)
{
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text ends with this
    // call. Parameters count from 1, so bound_ is raised before use.
    check(statement_, sqlite3_bind_text64(statement_, ++bound_, text.constData(), text.size(),
                                          SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Cursor::bind(const QByteArray& value)
{
    check(statement_, sqlite3_bind_blob64(statement_, ++bound_, value.constData(), value.size(),
                                          SQLITE_TRANSIENT));
}

void Cursor::bind(std::int64_t value)
{
    check(statement_, sqlite3_bind_int64(statement_, ++bound_, value));
}

void Cursor::bind(double value)
{
    check(statement_, sqlite3_bind_double(statement_, ++bound_, value));
}

void Cursor::bind(std::nullopt_t)
{
    check(statement_, sqlite3_bind_null(statement_, ++bound_));
}

std::optional<Row> Cursor::next()
{
    const int status = sqlite3_step(statement_);
    if (status == SQLITE_ROW)
        return Row(statement_);
    if (status != SQLITE_DONE)
        check(statement_, status);
    return std::nullopt;
}

void Connection::Release::operator()(sqlite3* database) const
{
    sqlite3_close_v2(database);
}

void Connection::Release::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

Connection::Connection(const QString& path, Mode mode)
{
    const int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* database = nullptr;
    const int status = sqlite3_open_v2(QFile::encodeName(path).constData(), &database,
                                       flags | SQLITE_OPEN_NOMUTEX, nullptr);
    // Taken over before the check, because a failed open can still return a handle, which holds
    // the error message and has to be closed.
    database_.reset(database);
    check(database, status);
    sqlite3_busy_timeout(database, static_cast<int>(kBusyWait.count()));
}

struct Connection::BusyWait {
    std::function<bool()> ownWriteRuns;
    std::chrono::steady_clock::time_point since;
};

void Connection::waitAlsoWhile(std::function<bool()> ownWriteRuns)
{
    busyWait_ = std::make_shared<BusyWait>(std::move(ownWriteRuns));
    const auto retry = [](void* context, int tries) -> int {
        using namespace std::chrono_literals;
        BusyWait& wait = *static_cast<BusyWait*>(context);
        const auto now = std::chrono::steady_clock::now();
        // The clock starts with each new wait and restarts while a write of this program runs. If
        // that write lasts 20 s, the handler gives up about 5 s after its end, at 25 s, and the
        // waiting statement fails as busy.
        if (tries == 0 || wait.ownWriteRuns())
            wait.since = now;
        if (now - wait.since >= kBusyWait)
            return 0;
        std::this_thread::sleep_for(2ms);
        return 1;
    };
    // Replaces the timeout set by the constructor, as a connection has a single busy handler.
    sqlite3_busy_handler(database_.get(), retry, busyWait_.get());
}

void Connection::executeScript(const char* sql)
{
    check(database_.get(), sqlite3_exec(database_.get(), sql, nullptr, nullptr, nullptr));
}

// IMMEDIATE takes the write lock at the start, so no other writer can change what body reads
// before the commit. Calls must not be nested, as BEGIN fails inside a transaction.
void Connection::transaction(const std::function<void()>& body)
{
    executeScript("BEGIN IMMEDIATE");
    try {
        body();
        executeScript("COMMIT");
    } catch (...) {
        // The result is ignored: SQLite may have rolled back by itself, and the first error is the
        // one to report.
        sqlite3_exec(database_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Connection::unlessGivenUp(const std::function<bool()>& givenUp,
                               const std::function<void()>& body)
{
    // The handler below asks only after thousands of steps, so a short statement could finish
    // without being asked about.
    if (givenUp())
        throw Error("interrupted");
    const auto ask = [](void* check) {
        return int((*static_cast<const std::function<bool()>*>(check))());
    };
    sqlite3_progress_handler(database_.get(), 10'000, ask,
                             const_cast<std::function<bool()>*>(&givenUp));
    // Runs on a throw too: the handler points to givenUp, which need not outlive this call, and it
    // must not interrupt the ROLLBACK that follows.
    const auto asked =
        qScopeGuard([this] { sqlite3_progress_handler(database_.get(), 0, nullptr, nullptr); });
    body();
}

sqlite3_stmt* Connection::prepared(std::string_view sql)
{
    if (const auto known = statements_.find(sql); known != statements_.end())
        return known->second.get();
    sqlite3_stmt* statement = nullptr;
    // Compiles only the first statement of the text; several in one text need executeScript. On
    // failure it throws before anything is kept.
    check(database_.get(),
          sqlite3_prepare_v3(database_.get(), sql.data(), static_cast<int>(sql.size()),
                             SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    statements_[std::string(sql)].reset(statement);
    return statement;
}

}  // namespace vl::sqlite
