/*
 * Keeps settings as key and value rows, each method handing one SQL statement to the database. The
 * closures copy key and value, since they can run after the caller's strings are gone.
 */
#include "vl_storage/settings_repository.h"

#include "vl_storage/vl_database.h"

namespace vl {

Future<Result<std::optional<QString>>> SqliteSettingsRepository::read(const QString& key)
{
    // A missing key is a success that holds nullopt, distinct from a failed read.
    return database_.run("读取设置", [=](sqlite::Connection& db) {
        return db.queryOne("SELECT value FROM app_setting WHERE key = ?",
                           sqlite::column<QString>("value"), key);
    });
}

Future<Result<>> SqliteSettingsRepository::write(const QString& key, const QString& value)
{
    return database_.run("保存设置", [=](sqlite::Connection& db) {
        db.execute("INSERT INTO app_setting (key, value) VALUES (?, ?) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   key, value);
    });
}

Future<Result<>> SqliteSettingsRepository::remove(const QString& key)
{
    return database_.run("删除设置", [=](sqlite::Connection& db) {
        db.execute("DELETE FROM app_setting WHERE key = ?", key);
    });
}

Future<std::optional<QString>> SqliteSettingsRepository::readOrNull(const QString& key)
{
    // read is called while the closure is built, so it is asked for at once. A failure and a
    // missing key both come out as nullopt.
    return scope_.start([reading = read(key)]() -> Task<std::optional<QString>> {
        co_return (co_await reading).value_or(std::nullopt);
    });
}

}  // namespace vl
