/*
 * Remembers one playback position per media item, with a read and an upsert that both run through
 * database_.run.
 */
#include "vl_storage/progress_repository.h"

#include "vl_storage/vl_database.h"

namespace vl {

Future<Result<std::optional<Duration>>>
SqlitePlaybackProgressRepository::positionFor(const QString& mediaRefId)
{
    return database_.run("读取播放进度", [=](sqlite::Connection& db) {
        // No row gives an empty optional, which differs from a saved position of zero.
        return db.queryOne("SELECT position_us FROM media_progress WHERE media_ref_id = ?",
                           sqlite::column<Duration>("position_us"), mediaRefId);
    });
}

Future<Result<>> SqlitePlaybackProgressRepository::savePosition(const QString& mediaRefId,
                                                                Duration position)
{
    return database_.run("保存播放进度", [=](sqlite::Connection& db) {
        // A later save replaces the position even if it is smaller. The time is taken inside the
        // lambda, so it marks when the write runs and not when savePosition was called.
        db.execute("INSERT INTO media_progress (media_ref_id, position_us, updated_at_us) "
                   "VALUES (?, ?, ?) ON CONFLICT(media_ref_id) DO UPDATE SET "
                   "position_us = excluded.position_us, updated_at_us = excluded.updated_at_us",
                   mediaRefId, position, currentTime());
    });
}

}  // namespace vl
