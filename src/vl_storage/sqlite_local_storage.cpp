/*
 * Builds the storage around the database file in a given directory and hands it out only once that
 * database has opened.
 */
#include "vl_storage/sqlite_local_storage.h"

#include <QDir>

namespace vl {

Task<Result<std::unique_ptr<SqliteLocalStorage>>> SqliteLocalStorage::openAt(QString directory)
{
    std::unique_ptr<SqliteLocalStorage> storage(
        new SqliteLocalStorage(QDir(directory).absoluteFilePath(kFileName)));
    // On failure the storage is destroyed here and the caller gets the error alone.
    if (const auto opened = co_await storage->database_.ensureOpen(); !opened)
        co_return Err(opened.error());
    co_return storage;
}

Future<Result<>> SqliteLocalStorage::close()
{
    vocabulary_.dispose();
    return database_.close();
}

}  // namespace vl
