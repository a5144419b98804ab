/*
 * Keeps word cards and their contexts in two tables, through jobs on the database's first
 * connection, and tells watchers of changes. A read builds a WordCard from each card row and runs
 * a second query for its contexts. A write goes through announce, which emits changed once the job
 * has succeeded, and that signal makes each watcher read the whole book again. Writes and
 * deliveries are started in separate scopes, so that ending the watching leaves the writes alone.
 */
#include "vl_storage/vocabulary_repository.h"

#include "vl_storage/vl_database.h"

namespace vl {
namespace {

// created_at_us is not among the updated columns, so a card saved again keeps its first creation
// time and thereby its place in all(). Only a clash of ids becomes an update; a clash on another
// unique key fails the statement.
constexpr std::string_view kUpsertCard = R"(
    INSERT INTO word_card
        (id, lemma, lang, mastery, created_at_us, reviewed_at_us, note, review_count)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?)
    ON CONFLICT(id) DO UPDATE SET
        lemma = excluded.lemma, lang = excluded.lang, mastery = excluded.mastery,
        reviewed_at_us = excluded.reviewed_at_us, note = excluded.note,
        review_count = excluded.review_count)";

constexpr std::string_view kInsertContext = R"(
    INSERT OR REPLACE INTO card_context
        (word_card_id, media_ref_id, cue_text, start_us, end_us, thumbnail_path, translation_json,
         audio_language, audio_path)
    VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))";

CardContext contextFrom(const sqlite::Row& row)
{
    return {.mediaRefId = row.get<QString>("media_ref_id"),
            .cueText = row.get<QString>("cue_text"),
            .start = row.get<Duration>("start_us"),
            .end = row.get<Duration>("end_us"),
            .thumbnailPath = row.optional<QString>("thumbnail_path"),
            .translationSnapshot = row.optional<QString>("translation_json"),
            .audioLanguage = row.optional<QString>("audio_language"),
            .audioPath = row.optional<QString>("audio_path")};
}

// Runs one query more for each card, so reading 200 cards takes 201 queries.
WordCard cardFrom(sqlite::Connection& db, const sqlite::Row& row)
{
    const auto id = row.get<QString>("id");
    return {.id = id,
            .lemma = row.get<QString>("lemma"),
            .language = row.get<QString>("lang"),
            .mastery = masteryFromStorage(row.get<std::int64_t>("mastery")),
            .contexts = db.query("SELECT * FROM card_context WHERE word_card_id = ? ORDER BY id",
                                 contextFrom, id),
            .note = row.optional<QString>("note"),
            .reviewCount = row.get<int>("review_count"),
            .reviewedAt = row.optional<Timestamp>("reviewed_at_us"),
            .createdAt = row.get<Timestamp>("created_at_us")};
}

void writeCard(sqlite::Connection& db, const WordCard& card)
{
    db.execute(kUpsertCard, card.id, card.lemma, card.language, static_cast<int>(card.mastery),
               card.createdAt, card.reviewedAt, card.note, card.reviewCount);
    // The stored contexts are dropped and the card's own list is written in their place, so a
    // context taken off the card does not linger.
    db.execute("DELETE FROM card_context WHERE word_card_id = ?", card.id);
    for (const CardContext& context : card.contexts) {
        db.execute(kInsertContext, card.id, context.mediaRefId, context.cueText, context.start,
                   context.end, context.thumbnailPath, context.translationSnapshot,
                   context.audioLanguage, context.audioPath);
    }
}

}  // namespace

void SqliteVocabularyRepository::watchAll(QObject* context, const Listener& listener)
{
    // Captures the listener by copy, since it is called long after watchAll has returned.
    const auto deliver = [=, this] { deliveries_.spawn(deliverAll(context, listener)); };
    connect(this, &SqliteVocabularyRepository::changed, context, deliver);
    deliver();
}

Future<Result<std::vector<WordCard>>> SqliteVocabularyRepository::all()
{
    return database_.run("读取生词本", [](sqlite::Connection& db) {
        return db.query("SELECT * FROM word_card ORDER BY created_at_us DESC",
                        [&](const sqlite::Row& row) { return cardFrom(db, row); });
    });
}

Future<Result<std::optional<WordCard>>>
SqliteVocabularyRepository::findByLemma(const QString& lemma)
{
    // The job runs later on the worker's thread, so the lemma is captured by copy. If two
    // languages have it, the query leaves open which card is found.
    return database_.run("查找词条", [=](sqlite::Connection& db) {
        return db.queryOne(
            "SELECT * FROM word_card WHERE lemma = ? COLLATE NOCASE LIMIT 1",
            [&](const sqlite::Row& row) { return cardFrom(db, row); }, lemma);
    });
}

Future<Result<>> SqliteVocabularyRepository::save(const WordCard& card)
{
    return changes_.start(announce(database_.run("保存词条", [=](sqlite::Connection& db) {
        // Without the transaction, a failure between the deletion and the last insert would leave
        // the card stripped of contexts.
        db.transaction([&] { writeCard(db, card); });
    })));
}

Future<Result<>> SqliteVocabularyRepository::remove(const QString& id)
{
    return changes_.start(announce(database_.run("删除词条", [=](sqlite::Connection& db) {
        db.execute("DELETE FROM word_card WHERE id = ?", id);
    })));
}

Future<Result<>> SqliteVocabularyRepository::updateMastery(const QString& id, MasteryLevel level)
{
    return changes_.start(announce(database_.run("更新掌握程度", [=](sqlite::Connection& db) {
        db.execute("UPDATE word_card SET mastery = ? WHERE id = ?", static_cast<int>(level), id);
    })));
}

void SqliteVocabularyRepository::dispose()
{
    // The signal is cut off first, so that a later change starts no new delivery; then those under
    // way are cancelled.
    disconnect();
    deliveries_.cancel();
}

Task<Result<>> SqliteVocabularyRepository::announce(Future<Result<>> change)
{
    const Result<> result = co_await change;
    // A failed write is not announced, and its error goes to the caller as it is.
    if (result)
        emit changed();
    co_return result;
}

// Both parameters are taken by value because the coroutine outlives the call. The context may be
// destroyed during the read, so the pointer is tested after the await.
Task<> SqliteVocabularyRepository::deliverAll(QPointer<QObject> context, Listener listener)
{
    auto cards = co_await all();
    if (context)
        listener(std::move(cards).value_or(std::vector<WordCard>()));
}

}  // namespace vl
