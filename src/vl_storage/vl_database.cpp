#include "vl_storage/vl_database.h"

#include "vl_storage/schema.h"

#include <QDir>
#include <QFileInfo>

namespace vl {

Future<Result<>> VlDatabase::ensureOpen()
{
    return guardStorage("打开本地库", [this] {
        if (connection_)
            return;
        QDir().mkpath(QFileInfo(file_).path());
        sqlite::Connection db(file_, sqlite::Connection::Mode::ReadWriteCreate);
        migrateSchema(db);
        db.executeScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL");
        connection_ = std::move(db);
    });
}

Future<Result<>> VlDatabase::close()
{
    return guardStorage("关闭本地库", [this] { connection_.reset(); });
}

sqlite::Connection& VlDatabase::connection()
{
    if (!connection_)
        throw sqlite::Error("the database is closed");
    return *connection_;
}

}  // namespace vl
