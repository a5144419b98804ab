/*
 * Keeps media items and, for each, at most one playable address in SQLite. Every method passes
 * database_.run a label and a lambda that executes one statement on the connection, and returns
 * the resulting future. Rows become entities by column name, through mediaRefFrom and
 * sourceHintFrom. The lambdas capture by value, so they hold their own copies of the arguments and
 * do not depend on the caller's.
 */
#include "vl_storage/media_ref_repository.h"

#include "vl_storage/vl_database.h"

namespace vl {
namespace {

// The conflict clause updates the row in place, where INSERT OR REPLACE would delete it first and
// lose the old bookmark that COALESCE falls back on. The other columns take the new value even if
// it is null. The placeholders are bound by position, so the column list and the arguments in
// upsert must change together.
constexpr std::string_view kUpsertMediaRef = R"(
    INSERT INTO media_ref
        (id, display_name, last_known_path, content_hash, duration_us, bookmark, opened_at_us)
    VALUES (?, ?, ?, ?, ?, ?, ?)
    ON CONFLICT(id) DO UPDATE SET
        display_name = excluded.display_name, last_known_path = excluded.last_known_path,
        content_hash = excluded.content_hash, duration_us = excluded.duration_us,
        bookmark = COALESCE(excluded.bookmark, media_ref.bookmark),
        opened_at_us = excluded.opened_at_us)";

// The conflict on media_ref_id keeps one address per item, and it needs a unique key on that
// column. A new hint without a referer or user agent clears the old ones, so headers of two
// addresses never mix.
constexpr std::string_view kUpsertSourceHint = R"(
    INSERT INTO media_source_hint (media_ref_id, uri, referer, user_agent, saved_at_us)
    VALUES (?, ?, ?, ?, ?)
    ON CONFLICT(media_ref_id) DO UPDATE SET
        uri = excluded.uri, referer = excluded.referer, user_agent = excluded.user_agent,
        saved_at_us = excluded.saved_at_us)";

// Columns read with `optional` may be null. The names must match the table, since the queries
// select all columns.
MediaRef mediaRefFrom(const sqlite::Row& row)
{
    return {.id = row.get<QString>("id"),
            .displayName = row.get<QString>("display_name"),
            .lastKnownPath = row.optional<QString>("last_known_path"),
            .contentHash = row.optional<QString>("content_hash"),
            .duration = row.optional<Duration>("duration_us"),
            .bookmark = row.optional<QByteArray>("bookmark"),
            .openedAt = row.optional<Timestamp>("opened_at_us")};
}

// The address and its time are required, while the request headers may be null.
MediaSourceHint sourceHintFrom(const sqlite::Row& row)
{
    return {.uri = row.get<QString>("uri"),
            .referer = row.optional<QString>("referer"),
            .userAgent = row.optional<QString>("user_agent"),
            .savedAt = row.get<Timestamp>("saved_at_us")};
}

}  // namespace

Future<Result<std::vector<MediaRef>>> SqliteMediaRefRepository::all()
{
    return database_.run("读取全部媒体", [](sqlite::Connection& db) {
        return db.query("SELECT * FROM media_ref ORDER BY opened_at_us DESC NULLS LAST",
                        mediaRefFrom);
    });
}

Future<Result<std::vector<MediaRef>>> SqliteMediaRefRepository::recents(int limit)
{
    return database_.run("读取最近媒体", [=](sqlite::Connection& db) {
        // The same order as in all(), cut after `limit` rows. SQLite reads a negative limit as no
        // limit, and 0 gives an empty list.
        return db.query("SELECT * FROM media_ref ORDER BY opened_at_us DESC NULLS LAST LIMIT ?",
                        mediaRefFrom, limit);
    });
}

Future<Result<std::optional<MediaRef>>> SqliteMediaRefRepository::findById(const QString& id)
{
    return database_.run("读取媒体记录", [=](sqlite::Connection& db) {
        // An unknown id is not a failure: the result then holds an empty optional.
        return db.queryOne("SELECT * FROM media_ref WHERE id = ? LIMIT 1", mediaRefFrom, id);
    });
}

Future<Result<>> SqliteMediaRefRepository::upsert(const MediaRef& ref)
{
    return database_.run("保存媒体记录", [=](sqlite::Connection& db) {
        // The arguments follow the order of the columns in kUpsertMediaRef.
        db.execute(kUpsertMediaRef, ref.id, ref.displayName, ref.lastKnownPath, ref.contentHash,
                   ref.duration, ref.bookmark, ref.openedAt);
    });
}

Future<Result<>> SqliteMediaRefRepository::saveSourceHint(const QString& mediaRefId,
                                                          const MediaSourceHint& hint)
{
    return database_.run("保存可播地址", [=](sqlite::Connection& db) {
        db.execute(kUpsertSourceHint, mediaRefId, hint.uri, hint.referer, hint.userAgent,
                   hint.savedAt);
    });
}

Future<Result<>> SqliteMediaRefRepository::clearSourceHint(const QString& mediaRefId)
{
    return database_.run("删除可播地址", [=](sqlite::Connection& db) {
        // Deleting an address that is not there affects no row and is no error. The media item
        // itself stays.
        db.execute("DELETE FROM media_source_hint WHERE media_ref_id = ?", mediaRefId);
    });
}

Future<Result<std::optional<MediaSourceHint>>>
SqliteMediaRefRepository::sourceHintOf(const QString& mediaRefId)
{
    return database_.run("读取可播地址", [=](sqlite::Connection& db) {
        // An item without a saved address gives an empty optional, so callers must tell that apart
        // from a failed read.
        return db.queryOne("SELECT * FROM media_source_hint WHERE media_ref_id = ? LIMIT 1",
                           sourceHintFrom, mediaRefId);
    });
}

}  // namespace vl
