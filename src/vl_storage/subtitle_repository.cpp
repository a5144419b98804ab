/*
 * Stores subtitle tracks and their cues through closures handed to the database, which own copies
 * of their arguments because they can run after the call returns. A write that may build on a save
 * still under way first calls keepSaveUnderWay, so that the save is finished and its rows are
 * there to change; saveTrackWithCues instead registers a new save that may be given up. The
 * closures see only the atomic flag, while mayGiveUp_ itself has no lock, so calls must come from
 * one thread at a time.
 */
#include "vl_storage/subtitle_repository.h"

#include "vl_storage/vl_database.h"

namespace vl {
namespace {

// Updates a known track in place instead of using REPLACE, which would delete the row and insert
// it anew: the track would lose its rowid, by which tracksFor sorts, and with foreign keys
// enforced its cues as well.
constexpr std::string_view kUpsertTrack = R"(
    INSERT INTO subtitle_track
        (id, media_ref_id, kind, language, offset_us, scale_factor, source_uri, display_name,
         reader_version)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)
    ON CONFLICT(id) DO UPDATE SET
        media_ref_id = excluded.media_ref_id, kind = excluded.kind, language = excluded.language,
        offset_us = excluded.offset_us, scale_factor = excluded.scale_factor,
        source_uri = excluded.source_uri, display_name = excluded.display_name,
        reader_version = excluded.reader_version)";

constexpr std::string_view kInsertCue = R"(
    INSERT INTO cue (id, track_id, idx, start_us, end_us, raw_text, plain_text, actor, group_id)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))";

constexpr std::string_view kDeleteCues = "DELETE FROM cue WHERE track_id = ?";

// Checks the full 64-bit value before the cast, so a huge number cannot wrap into a valid kind.
// Online is the upper bound, so a kind added after it needs this check changed. One bad row makes
// the whole tracksFor fail.
SubtitleTrackKind kindFrom(std::int64_t stored)
{
    if (stored < 0 || stored > static_cast<int>(SubtitleTrackKind::Online))
        throw sqlite::Error("unknown kind of subtitle track");
    return static_cast<SubtitleTrackKind>(stored);
}

SubtitleTrack trackFrom(const sqlite::Row& row)
{
    return {.id = row.get<QString>("id"),
            .mediaRefId = row.get<QString>("media_ref_id"),
            .kind = kindFrom(row.get<std::int64_t>("kind")),
            .language = row.get<QString>("language"),
            .offset = row.get<Duration>("offset_us"),
            .scaleFactor = row.get<double>("scale_factor"),
            .sourceUri = row.optional<QString>("source_uri"),
            .displayName = row.optional<QString>("display_name"),
            .readerVersion = row.optional<int>("reader_version")};
}

Cue cueFrom(const sqlite::Row& row)
{
    return {.id = row.get<QString>("id"),
            .index = row.get<int>("idx"),
            .start = row.get<Duration>("start_us"),
            .end = row.get<Duration>("end_us"),
            .rawText = row.get<QString>("raw_text"),
            .plainText = row.get<QString>("plain_text"),
            .actor = row.optional<QString>("actor"),
            .groupId = row.optional<QString>("group_id")};
}

void writeTrack(sqlite::Connection& db, const SubtitleTrack& track)
{
    db.execute(kUpsertTrack, track.id, track.mediaRefId, static_cast<int>(track.kind),
               track.language, track.offset, track.scaleFactor, track.sourceUri, track.displayName,
               track.readerVersion);
}

// Must run inside a transaction, as both callers see to: if an insert fails, say on a cue id that
// is already taken, the deleted cues have to come back.
void replaceCues(sqlite::Connection& db, const QString& trackId, const std::vector<Cue>& cues)
{
    db.execute(kDeleteCues, trackId);
    for (const Cue& cue : cues) {
        db.execute(kInsertCue, cue.id, trackId, cue.index, cue.start, cue.end, cue.rawText,
                   cue.plainText, cue.actor, cue.groupId);
    }
}

}  // namespace

Future<Result<>> SqliteSubtitleRepository::saveTrack(const SubtitleTrack& track)
{
    keepSaveUnderWay(track.id);
    return database_.runBeside("保存字幕轨",
                               [=](sqlite::Connection& db) { writeTrack(db, track); });
}

Future<Result<std::vector<SubtitleTrack>>>
SqliteSubtitleRepository::tracksFor(const QString& mediaRefId)
{
    return database_.runBeside("读取字幕轨", [=](sqlite::Connection& db) {
        return db.query("SELECT * FROM subtitle_track WHERE media_ref_id = ? ORDER BY rowid",
                        trackFrom, mediaRefId);
    });
}

Future<Result<>> SqliteSubtitleRepository::saveCues(const QString& trackId, std::vector<Cue> cues)
{
    keepSaveUnderWay(trackId);
    return database_.runBeside("保存字幕内容",
                               [trackId, cues = std::move(cues)](sqlite::Connection& db) {
                                   db.transaction([&] { replaceCues(db, trackId, cues); });
                               });
}

Future<Result<>> SqliteSubtitleRepository::saveTrackWithCues(const SubtitleTrack& track,
                                                             std::vector<Cue> cues,
                                                             std::stop_token stop)
{
    // Without a stoppable token the flag starts false and the save cannot be given up. The closure
    // keeps the flag alive and mayGiveUp_ only refers to it weakly, so the entries of finished
    // saves expire and are dropped by the next call.
    auto mayGiveUp = std::make_shared<std::atomic_bool>(stop.stop_possible());
    mayGiveUp_.removeIf([](const auto& save) { return save.value().expired(); });
    // An earlier save of this track loses its entry but keeps its flag, so it can still be given
    // up: this one writes the track and all its cues anew.
    mayGiveUp_.insert(track.id, mayGiveUp);
    const auto givenUp = [stop, mayGiveUp] { return stop.stop_requested() && *mayGiveUp; };
    return database_.runBeside("保存字幕内容", [track, cues = std::move(cues), givenUp,
                                                held = held_](sqlite::Connection& db) {
        // Waits before the transaction begins, so the write lock is not held meanwhile.
        if (held.valid())
            held.wait();
        // Given up, the whole transaction is taken back.
        db.transaction([&] {
            // The question ends before COMMIT, so a stop that comes during the commit no longer
            // takes the save back.
            db.unlessGivenUp(givenUp, [&] {
                writeTrack(db, track);
                replaceCues(db, track.id, cues);
            });
        });
    });
}

// Clears the flag that givenUp reads, so a later stop has no effect; a save already interrupted is
// not revived. Say a save of track t is under way, setCueGroup is called for t, and then the stop
// is requested: givenUp yields true && false, the cues are stored and the group update finds them.
// A track without an entry gives an empty pointer, and nothing happens.
void SqliteSubtitleRepository::keepSaveUnderWay(const QString& trackId)
{
    if (const auto save = mayGiveUp_.take(trackId).lock())
        *save = false;
}

Future<Result<std::vector<Cue>>> SqliteSubtitleRepository::loadCues(const QString& trackId)
{
    return database_.runBeside("读取字幕内容", [=](sqlite::Connection& db) {
        return db.query("SELECT * FROM cue WHERE track_id = ? ORDER BY idx", cueFrom, trackId);
    });
}

Future<Result<>> SqliteSubtitleRepository::updateTrackCalibration(const QString& trackId,
                                                                  Duration offset,
                                                                  std::optional<double> scaleFactor)
{
    keepSaveUnderWay(trackId);
    return database_.runBeside("更新字幕校准", [=](sqlite::Connection& db) {
        // An absent scaleFactor is bound as NULL, and COALESCE then picks the stored value: a
        // scale of 1.04 stays 1.04 while the offset changes.
        db.execute("UPDATE subtitle_track "
                   "SET offset_us = ?, scale_factor = COALESCE(?, scale_factor) WHERE id = ?",
                   offset, scaleFactor, trackId);
    });
}

Future<Result<>> SqliteSubtitleRepository::setCueGroup(const QString& trackId,
                                                       const QStringList& cueIds,
                                                       const std::optional<QString>& groupId)
{
    keepSaveUnderWay(trackId);
    return database_.runBeside("更新整句分组", [=](sqlite::Connection& db) {
        // One transaction makes the grouping all or nothing. An id that belongs to another track
        // matches no row and is passed over.
        db.transaction([&] {
            for (const QString& cueId : cueIds) {
                db.execute("UPDATE cue SET group_id = ? WHERE track_id = ? AND id = ?", groupId,
                           trackId, cueId);
            }
        });
    });
}

Future<Result<>> SqliteSubtitleRepository::removeTrack(const QString& trackId)
{
    keepSaveUnderWay(trackId);
    return database_.runBeside("删除字幕轨", [=](sqlite::Connection& db) {
        db.transaction([&] {
            // Deletes the cues explicitly, before the track they refer to, so the result does not
            // depend on ON DELETE CASCADE, which SQLite applies only where foreign keys are
            // enforced.
            db.execute(kDeleteCues, trackId);
            db.execute("DELETE FROM subtitle_track WHERE id = ?", trackId);
        });
    });
}

}  // namespace vl
