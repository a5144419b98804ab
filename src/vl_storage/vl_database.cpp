#include "vl_storage/vl_database.h"

#include "vl_storage/schema.h"

#include <QDir>
#include <QFileInfo>

namespace vl {
namespace {

// A write is flushed to the disk only when the log is copied into the file, not at every commit:
// on a busy disk a flush took 0.4 s, and every read queued behind it (the opening of a film among
// them). A program that ends abruptly still loses nothing, for what was committed is in the log;
// only a loss of power can take back the last commits, and the file stays whole either way.
constexpr auto kWithoutFlushes = "PRAGMA synchronous = NORMAL";

}  // namespace

Future<Result<>> VlDatabase::ensureOpen()
{
    return guardStorage(worker_, "打开本地库", [this] {
        if (connection_)
            return;
        QDir().mkpath(QFileInfo(file_).path());
        sqlite::Connection db(file_, sqlite::Connection::Mode::ReadWriteCreate);
        migrateSchema(db);
        db.executeScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL");
        db.executeScript(kWithoutFlushes);
        db.waitAlsoWhile([this] { return besideRuns_.load(); });
        connection_ = std::move(db);
    });
}

Future<Result<>> VlDatabase::close()
{
    // Answers once a transcript still being written is stored, so that quitting keeps it.
    auto besideClosed = std::make_shared<std::promise<void>>();
    inTurnBeside("关闭本地库", [this, besideClosed] {
        besideConnection_.reset();
        closed_ = true;
        besideClosed->set_value();
    });
    return guardStorage(worker_, "关闭本地库",
                        [this, besideDone = besideClosed->get_future().share()] {
                            besideDone.wait();
                            connection_.reset();
                        });
}

sqlite::Connection& VlDatabase::connection()
{
    if (!connection_)
        throw sqlite::Error("the database is closed");
    return *connection_;
}

// Opened on first use, when the first connection has made the schema.
sqlite::Connection& VlDatabase::besideConnection()
{
    if (closed_)
        throw sqlite::Error("the database is closed");
    if (!besideConnection_) {
        besideConnection_.emplace(file_, sqlite::Connection::Mode::ReadWriteCreate);
        besideConnection_->executeScript("PRAGMA foreign_keys = ON");
        besideConnection_->executeScript(kWithoutFlushes);
    }
    return *besideConnection_;
}

}  // namespace vl
