/*
 * Brings a database file to the table layout this build expects, going by the version number
 * SQLite keeps in the file itself. migrateSchema creates the full layout when that number is 0, or
 * has upgrade add what an older layout lacks, then stores the new number, all in one transaction.
 * A change of layout therefore goes in two places, the script for new files and a new step for
 * existing ones, and kSchemaVersion rises with it.
 */
#include "vl_storage/schema.h"

namespace vl {
namespace {

// Holds the columns that upgrade adds to older files as well, because a new file does not pass
// through upgrade. The lemma index ignores ASCII case, so "Run" and "run" in one language count as
// the same card. card_context.media_ref_id declares no foreign key, so deleting a media item
// leaves the contexts taken from it.
constexpr const char* kTables = R"(
CREATE TABLE media_ref (
    id TEXT NOT NULL PRIMARY KEY,
    display_name TEXT NOT NULL,
    last_known_path TEXT,
    content_hash TEXT,
    duration_us INTEGER,
    bookmark BLOB,
    opened_at_us INTEGER
);

CREATE TABLE subtitle_track (
    id TEXT NOT NULL PRIMARY KEY,
    media_ref_id TEXT NOT NULL REFERENCES media_ref(id) ON DELETE CASCADE,
    kind INTEGER NOT NULL,
    language TEXT NOT NULL DEFAULT 'en',
    offset_us INTEGER NOT NULL DEFAULT 0,
    scale_factor REAL NOT NULL DEFAULT 1.0,
    source_uri TEXT,
    display_name TEXT,
    reader_version INTEGER
);
CREATE INDEX subtitle_track_media ON subtitle_track(media_ref_id);

CREATE TABLE cue (
    id TEXT NOT NULL PRIMARY KEY,
    track_id TEXT NOT NULL REFERENCES subtitle_track(id) ON DELETE CASCADE,
    idx INTEGER NOT NULL,
    start_us INTEGER NOT NULL,
    end_us INTEGER NOT NULL,
    raw_text TEXT NOT NULL,
    plain_text TEXT NOT NULL,
    actor TEXT,
    group_id TEXT
);
CREATE INDEX cue_track_idx ON cue(track_id, idx);
CREATE INDEX cue_track_start ON cue(track_id, start_us);

CREATE TABLE word_card (
    id TEXT NOT NULL PRIMARY KEY,
    lemma TEXT NOT NULL,
    lang TEXT NOT NULL DEFAULT 'en',
    mastery INTEGER NOT NULL DEFAULT 1,
    created_at_us INTEGER NOT NULL,
    reviewed_at_us INTEGER,
    note TEXT,
    review_count INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX word_card_lemma ON word_card(lemma COLLATE NOCASE, lang);

CREATE TABLE card_context (
    id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
    word_card_id TEXT NOT NULL REFERENCES word_card(id) ON DELETE CASCADE,
    media_ref_id TEXT NOT NULL,
    cue_text TEXT NOT NULL,
    start_us INTEGER NOT NULL,
    end_us INTEGER NOT NULL,
    thumbnail_path TEXT,
    translation_json TEXT,
    audio_language TEXT,
    audio_path TEXT
);
CREATE INDEX card_context_card ON card_context(word_card_id);
CREATE UNIQUE INDEX card_context_dedupe ON card_context(word_card_id, media_ref_id, start_us);

CREATE TABLE translation_cache (
    cache_key TEXT NOT NULL PRIMARY KEY,
    payload_json TEXT NOT NULL,
    created_at_us INTEGER NOT NULL,
    hit_count INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE media_progress (
    media_ref_id TEXT NOT NULL PRIMARY KEY REFERENCES media_ref(id) ON DELETE CASCADE,
    position_us INTEGER NOT NULL,
    updated_at_us INTEGER NOT NULL
);

CREATE TABLE app_setting (
    key TEXT NOT NULL PRIMARY KEY,
    value TEXT NOT NULL
);
)";

// Run on both paths: after kTables for a new file, and as the step to version 5 for an older one.
constexpr const char* kSourceHintTable = R"(
CREATE TABLE IF NOT EXISTS media_source_hint (
    media_ref_id TEXT NOT NULL PRIMARY KEY REFERENCES media_ref(id) ON DELETE CASCADE,
    uri TEXT NOT NULL,
    referer TEXT,
    user_agent TEXT,
    saved_at_us INTEGER NOT NULL
);
)";

// Empty when there is no such table.
std::vector<QString> columnsOf(sqlite::Connection& db, const QString& table)
{
    return db.query("SELECT name FROM pragma_table_info(?)", sqlite::column<QString>("name"),
                    table);
}

// Does nothing when the table is missing or already has the column, as ADD COLUMN would fail in
// both cases. The names go into the SQL as plain text, since SQLite cannot bind them, so pass
// constants.
void addColumn(sqlite::Connection& db, const QString& table, const QString& column,
               const QString& type = "TEXT")
{
    const auto columns = columnsOf(db, table);
    if (!columns.empty() && std::ranges::find(columns, column) == columns.end())
        db.executeScript(qPrintable("ALTER TABLE " + table + " ADD COLUMN " + column + ' ' + type));
}

// The steps stand in rising order without else, so a file gets each one it has not had: from = 5
// skips the first four and adds audio_language, audio_path and reader_version.
void upgrade(sqlite::Connection& db, int from)
{
    if (from < 2)
        addColumn(db, "cue", "group_id");
    if (from < 3)
        addColumn(db, "subtitle_track", "display_name");
    if (from < 4 && !columnsOf(db, "word_card").empty())
        db.executeScript("UPDATE word_card SET mastery = 1 WHERE mastery = 0");
    if (from < 5)
        db.executeScript(kSourceHintTable);
    if (from < 6)
        addColumn(db, "card_context", "audio_language");
    if (from < 7)
        addColumn(db, "card_context", "audio_path");
    if (from < 8)  // none in older rows: their cues came from a reader before any version
        addColumn(db, "subtitle_track", "reader_version", "INTEGER");
}

// SQLite reports 0 for a file whose version was not set, which migrateSchema takes for a new
// database.
int versionOf(sqlite::Connection& db)
{
    return db.queryOne("PRAGMA user_version", sqlite::column<int>("user_version")).value_or(0);
}

}  // namespace

void migrateSchema(sqlite::Connection& db)
{
    // A newer build has changed the file in ways we cannot know: marking it with our version would
    // make that build run its upgrades once more over data they have already changed.
    if (versionOf(db) >= kSchemaVersion)
        return;
    db.transaction([&] {
        // Asked again under the lock, for another instance may have been first.
        const int version = versionOf(db);
        if (version >= kSchemaVersion)
            return;
        if (version == 0) {
            db.executeScript(kTables);
            db.executeScript(kSourceHintTable);
        } else {
            upgrade(db, version);
        }
        db.executeScript(qPrintable(QString("PRAGMA user_version = %1").arg(kSchemaVersion)));
    });
}

}  // namespace vl
