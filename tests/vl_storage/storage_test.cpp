/*
 * Exercises the SQLite storage through its public calls and checks the file behind it with the
 * sqlite3 tool. One group of cases prepares or alters the file from outside and then opens it, to
 * pin down upgrades and files of a newer version. Another starts several operations without
 * awaiting each, to pin down their order, what may overtake what, and what closing waits for. The
 * rest check that a failed or abandoned write leaves the earlier rows as they were. Where a case
 * alters the file's version or columns between two openings, it closes the storage first.
 */
#include "support/test.h"
#include "vl_storage/sqlite_local_storage.h"

#include <future>
#include <thread>

namespace vl::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The least of an old database that the upgrade needs: one card with mastery 0 and one context.
// The cue table has just its id and no rows, which the upgrade checks rely on.
constexpr const char* kVersionOne = R"(
    CREATE TABLE media_ref (id TEXT PRIMARY KEY);
    CREATE TABLE subtitle_track (id TEXT PRIMARY KEY);
    CREATE TABLE cue (id TEXT PRIMARY KEY);
    CREATE TABLE word_card (id, lemma, lang, mastery, created_at_us, reviewed_at_us, note,
                            review_count);
    CREATE TABLE card_context (id, word_card_id, media_ref_id, cue_text, start_us, end_us,
                               thumbnail_path, translation_json);
    INSERT INTO word_card VALUES ('c', 'apple', 'en', 0, 5, NULL, NULL, 0);
    INSERT INTO card_context VALUES (1, 'c', 'm', 'an apple', 1, 2, NULL, NULL);
    PRAGMA user_version = 1;)";

class Storage : public testing::Test {
protected:
    void open() { storage = must(await(SqliteLocalStorage::openAt(folder.path()))); }

    // Reads or changes the file from another process, past the storage's own connections.
    // simplified() turns the line breaks between results into single spaces, so an expected string
    // such as "9 0" is two results.
    QByteArray sql(const QString& statements)
    {
        return runTool("sqlite3", {folder.path("vantrel.sqlite"), statements}).simplified();
    }

    // Declared before the storage, so the folder is destroyed after it and the database file isn't
    // removed while still open.
    TempFolder folder;
    std::unique_ptr<SqliteLocalStorage> storage;
};

TEST_F(Storage, ANewFileIsVersionEightAndKeepsWritesIssuedBeforeClosing)
{
    open();
    // Neither write is awaited: close() has to finish both, in this order, for the empty value to
    // be the one that stays.
    storage->settings().write("key", "first");
    storage->settings().write("key", "");
    EXPECT_THAT(await(storage->close()), IsOk());
    EXPECT_THAT(await(storage->settings().read("key")), FailsWith("读取设置失败"));
    // quote() tells an empty text, shown as '', from a NULL.
    EXPECT_EQ(sql("PRAGMA user_version; PRAGMA journal_mode; SELECT quote(value) FROM app_setting"),
              "8 wal ''");
}

TEST_F(Storage, AnOlderFileIsUpgradedWithItsRows)
{
    sql(kVersionOne);
    open();
    const auto cards = must(await(storage->vocabulary().all()));
    ASSERT_THAT(cards, SizeIs(1));
    EXPECT_EQ(cards[0].contexts.at(0).cueText, "an apple");
    // The old card's mastery of 0 has become 1. The cue table is empty, so selecting group_id
    // prints nothing and shows merely that the column exists; the 0 is the count of source hints
    // and INTEGER the type of reader_version.
    EXPECT_EQ(
        sql("PRAGMA user_version; SELECT mastery FROM word_card; SELECT group_id FROM cue;"
            "SELECT count(*) FROM media_source_hint;"
            "SELECT type FROM pragma_table_info('subtitle_track') WHERE name = 'reader_version'"),
        "8 1 0 INTEGER");
}

TEST_F(Storage, AFileOfANewerVersionOpensAsItIsAndKeepsItsVersion)
{
    open();
    storage->settings().write("key", "kept");
    EXPECT_THAT(await(storage->close()), IsOk());
    // A file marked 9 that lacks a column of version 8. If opening it ran an upgrade step or wrote
    // its own version number, the final "9 0" would change.
    sql("ALTER TABLE cue DROP COLUMN group_id; PRAGMA user_version = 9");

    open();
    EXPECT_EQ(must(await(storage->settings().read("key"))), "kept");
    EXPECT_THAT(await(storage->close()), IsOk());
    EXPECT_EQ(sql("PRAGMA user_version; SELECT count(*) FROM pragma_table_info('cue')"
                  " WHERE name = 'group_id'"),
              "9 0");
}

TEST_F(Storage, AFileOfANewerVersionTakesOurRowsBesideWhatThatVersionAdded)
{
    open();
    EXPECT_THAT(await(storage->close()), IsOk());
    // The added columns are NOT NULL with a default, so a write that names its own columns still
    // succeeds and fills them, while one that relies on the number of columns would fail.
    sql("CREATE TABLE later (x); PRAGMA user_version = 9;"
        "ALTER TABLE media_ref ADD COLUMN later TEXT NOT NULL DEFAULT 'kept';"
        "ALTER TABLE card_context ADD COLUMN later INTEGER NOT NULL DEFAULT 1");

    open();
    storage->mediaRefs().upsert({.id = "m", .displayName = "片"});
    const WordCard card{
        .id = "c", .lemma = "apple", .language = "en", .contexts = {{.mediaRefId = "m"}}};
    must(await(storage->vocabulary().save(card)));
    // The upsert above wasn't awaited, and this read must find its row all the same.
    EXPECT_THAT(must(await(storage->mediaRefs().recents(1))),
                ElementsAre(MediaRef{.id = "m", .displayName = "片"}));
    EXPECT_EQ(must(await(storage->vocabulary().findByLemma("apple"))), card);
    EXPECT_THAT(await(storage->close()), IsOk());
    EXPECT_EQ(
        sql("PRAGMA user_version; SELECT later FROM media_ref; SELECT later FROM card_context"),
        "9 kept 1");
}

TEST_F(Storage, AFailedUpgradeChangesNothing)
{
    // The upgrade updates word_card, and this trigger makes that statement abort partway through.
    sql(QString(kVersionOne)
        + "CREATE TRIGGER refuse BEFORE UPDATE ON word_card "
          "BEGIN SELECT RAISE(ABORT, 'no'); END;");
    EXPECT_THAT(await(SqliteLocalStorage::openAt(folder.path())), FailsWith("打开本地库失败"));
    // Both the version and the columns of cue are as before, so schema changes are undone along
    // with the data when a step fails.
    EXPECT_EQ(sql("PRAGMA user_version; SELECT name FROM pragma_table_info('cue')"), "1 id");
}

TEST_F(Storage, MediaAreListedNewestFirstAndKeepTheirBookmark)
{
    open();
    auto& media = storage->mediaRefs();
    media.upsert({.id = "never"});
    media.upsert({.id = "new", .duration = 5s, .bookmark = "mark"});
    media.upsert({.id = "old", .openedAt = Timestamp(1s)});
    // The second upsert replaces the name and the opening time, and its unset duration replaces
    // the 5s. The bookmark is the exception: it stays when the new entry has none.
    media.upsert({.id = "new", .displayName = "片", .openedAt = Timestamp(2s)});
    EXPECT_THAT(must(await(media.recents(2))),
                ElementsAre(MediaRef{.id = "new",
                                     .displayName = "片",
                                     .bookmark = "mark",
                                     .openedAt = Timestamp(2s)},
                            MediaRef{.id = "old", .openedAt = Timestamp(1s)}));

    const MediaSourceHint hint{.uri = "https://a.test/v", .referer = "r", .savedAt = Timestamp(3s)};
    media.saveSourceHint("new", hint);
    EXPECT_EQ(must(await(media.sourceHintOf("new"))), hint);
    // A position can't be saved for a medium that has no row.
    EXPECT_THAT(await(storage->progress().savePosition("unknown", 1s)),
                FailsWith("保存播放进度失败"));
}

// A long transcript being stored holds up the subtitle tables alone.
TEST_F(Storage, StoringManyCuesHoldsUpNoOtherRead)
{
    open();
    auto& subtitles = storage->subtitles();
    storage->mediaRefs().upsert({.id = "m"});
    storage->settings().write("key", "value");
    subtitles.saveTrack({.id = "t", .mediaRefId = "m"});
    std::vector<Cue> cues;
    for (int index = 0; index < 100'000; ++index)
        cues.push_back(
            {.id = QString("t_%1").arg(index), .index = index, .rawText = "a", .plainText = "a"});
    // Both calls are made before either is awaited. The load has to wait for the store and then
    // see all its rows, while the setting read below must overtake them.
    auto storing = subtitles.saveCues("t", cues);
    auto loading = subtitles.loadCues("t");

    EXPECT_EQ(await(storage->settings().readOrNull("key")), "value");
    // Relies on 100'000 cues taking longer to store than one setting takes to read. Had the read
    // queued behind them, the store would be done by now.
    EXPECT_FALSE(storing.isDone());
    must(await(std::move(storing)));
    EXPECT_THAT(must(await(std::move(loading))), SizeIs(cues.size()));
}

// A track read from a new source whose cues cannot be stored keeps the old source and its cues.
TEST_F(Storage, ATrackIsStoredWithItsCuesOrNotAtAll)
{
    open();
    auto& subtitles = storage->subtitles();
    const SubtitleTrack old{.id = "t", .mediaRefId = "m", .offset = 2s, .sourceUri = "/a.srt"};
    const Cue cue{.id = "t_0", .start = 1s, .end = 2s, .plainText = "a"};
    storage->mediaRefs().upsert({.id = "m"});
    must(await(subtitles.saveTrackWithCues(old, {cue})));

    std::stop_source givenUp;  // as when the film is left while its subtitle is stored
    // The stop is requested before the save is even called, so the outcome doesn't depend on
    // timing.
    givenUp.request_stop();
    EXPECT_THAT(
        await(subtitles.saveTrackWithCues({.id = "t", .mediaRefId = "m", .sourceUri = "/c.srt"},
                                          {{.id = "t_0", .plainText = "c"}}, givenUp.get_token())),
        FailsWith("保存字幕内容失败"));
    // Makes the save fail at its first cue. A track row written in the same save, with the new
    // source, then has to be undone too.
    sql("CREATE TRIGGER full BEFORE INSERT ON cue BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THAT(
        await(subtitles.saveTrackWithCues({.id = "t", .mediaRefId = "m", .sourceUri = "/b.srt"},
                                          {{.id = "t_0", .plainText = "b"}})),
        FailsWith("保存字幕内容失败"));
    EXPECT_THAT(await(subtitles.saveTrackWithCues({.id = "u", .mediaRefId = "m"}, {cue})),
                FailsWith("保存字幕内容失败"));
    // The old track is the only one: its source and 2s offset have survived two failed saves, and
    // the new track "u" has left no row.
    EXPECT_THAT(must(await(subtitles.tracksFor("m"))), ElementsAre(old));
    EXPECT_THAT(must(await(subtitles.loadCues("t"))), ElementsAre(cue));
}

// A film left while its track is stored gives the save up, unless a write that builds on the new
// track, here a calibration, was asked for meanwhile.
TEST_F(Storage, ASaveThatAnotherWriteBuildsOnIsNotGivenUp)
{
    open();
    auto& subtitles = storage->subtitles();
    storage->mediaRefs().upsert({.id = "m"});
    std::vector<Cue> cues;
    for (int index = 0; index < 100'000; ++index)
        cues.push_back({.id = QString("t_%1").arg(index), .index = index, .plainText = "a"});
    std::stop_source leaving;
    auto saving =
        subtitles.saveTrackWithCues({.id = "t", .mediaRefId = "m"}, cues, leaving.get_token());
    // Asked for after the save but before the stop. This order makes the save something another
    // write builds on by the time the stop arrives.
    auto calibrating = subtitles.updateTrackCalibration("t", 3s, std::nullopt);
    leaving.request_stop();
    must(await(std::move(saving)));
    must(await(std::move(calibrating)));
    // The offset shows that the calibration was applied to the new track after it was stored.
    EXPECT_EQ(must(await(subtitles.tracksFor("m"))).at(0).offset, 3s);
    EXPECT_THAT(must(await(subtitles.loadCues("t"))), SizeIs(cues.size()));
}

// A write of ours on the other connection may hold the lock for seconds (half a million cues
// take about five here); a progress or setting saved meanwhile must not be lost.
TEST(Database, AWriteWaitsOutALongWriteOfTheOtherConnection)
{
    TempFolder folder;
    VlDatabase database(folder.path("vantrel.sqlite"));
    must(await(database.ensureOpen()));
    must(await(database.run(
        "建表", [](sqlite::Connection& db) { db.executeScript("CREATE TABLE a (x)"); })));
    // Tells the main thread when the other connection holds the write lock. It is set after the
    // INSERT, since that statement is what makes the transaction a writer.
    std::promise<void> locked;
    auto holding = database.runBeside("长写入", [&](sqlite::Connection& db) {
        db.transaction([&] {
            db.execute("INSERT INTO a VALUES (1)");
            locked.set_value();
            std::this_thread::sleep_for(
                std::chrono::milliseconds(5500));  // beyond a wait for others
        });
    });
    // Without this wait the second insert could run first and meet no lock.
    locked.get_future().wait();
    must(await(database.run(
        "写入", [](sqlite::Connection& db) { db.execute("INSERT INTO a VALUES (2)"); })));
    // Awaited before the case ends, as the running lambda refers to the promise on this stack.
    must(await(std::move(holding)));
}

// Quitting while a transcript is being stored keeps it: closing answers once it is written.
TEST(Database, ClosingAwaitsAWriteOfTheOtherConnection)
{
    TempFolder folder;
    VlDatabase database(folder.path("vantrel.sqlite"));
    must(await(database.ensureOpen()));
    // 300000 rows keep the other connection busy, so close() is called while the insert is still
    // under way.
    auto writing = database.runBeside("长写入", [](sqlite::Connection& db) {
        db.executeScript(
            "CREATE TABLE a (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 300000) INSERT INTO a SELECT i FROM n");
    });
    must(await(database.close()));
    EXPECT_TRUE(writing.isDone());
    EXPECT_EQ(
        runTool("sqlite3", {folder.path("vantrel.sqlite"), "SELECT count(*) FROM a"}).simplified(),
        "300000");
    // Work handed in after closing is answered with a failure and not left pending.
    EXPECT_THAT(await(database.runBeside("读取", [](sqlite::Connection&) {})),
                FailsWith("读取失败"));
}

TEST_F(Storage, CuesAreReplacedWhollyOrNotAtAll)
{
    open();
    auto& subtitles = storage->subtitles();
    SubtitleTrack track{.id = "t", .mediaRefId = "m", .scaleFactor = 1.25, .sourceUri = "/a.srt"};
    Cue cue{.id = "t_0", .start = 1s, .end = 2s, .rawText = "<i>a</i>", .plainText = "a"};
    storage->mediaRefs().upsert({.id = "m"});
    subtitles.saveTrack(track);
    subtitles.saveCues("t", {cue});
    // The second "x" breaks the uniqueness of cue ids. The cue saved before must still be there
    // afterwards, so removing the old cues and adding the new ones succeed or fail as one.
    EXPECT_THAT(await(subtitles.saveCues("t", {{.id = "x"}, {.id = "x"}})),
                FailsWith("保存字幕内容失败"));

    // The assignment inside the argument passes the group on and also updates the expected cue;
    // the offset below is handled the same way.
    subtitles.setCueGroup("t", {"t_0"}, cue.groupId = "g");
    subtitles.updateTrackCalibration("t", track.offset = -2s);
    EXPECT_THAT(must(await(subtitles.loadCues("t"))), ElementsAre(cue));
    EXPECT_THAT(must(await(subtitles.tracksFor("m"))), ElementsAre(track));

    // A kind the reader doesn't accept fails the whole read instead of being replaced by a
    // default.
    sql("UPDATE subtitle_track SET kind = 4");
    EXPECT_THAT(await(subtitles.tracksFor("m")), FailsWith("读取字幕轨失败"));
    // Removing the track takes its cues along, and works although the row can't be read.
    subtitles.removeTrack("t");
    EXPECT_THAT(must(await(subtitles.loadCues("t"))), IsEmpty());
}

TEST_F(Storage, TheBookIsWatchedAndALemmaIsUniqueInItsLanguage)
{
    open();
    auto& vocabulary = storage->vocabulary();
    QObject watcher;
    std::vector<std::vector<WordCard>> books;
    vocabulary.watchAll(&watcher, [&](const auto& book) { books.push_back(book); });

    const WordCard card{.id = "c",
                        .lemma = "Apple",
                        .language = "en",
                        .contexts = {{.mediaRefId = "m", .start = 9s, .audioPath = "/clip"},
                                     {.mediaRefId = "m", .start = 1s}}};
    must(await(vocabulary.save(card)));
    // Differs from the stored "Apple" in case alone, which is enough to clash within one language.
    EXPECT_THAT(await(vocabulary.save({.id = "d", .lemma = "APPLE", .language = "en"})),
                FailsWith("保存词条失败"));
    // The lookup ignores case too. The contexts come back in the order they were saved, 9s before
    // 1s, not sorted by time.
    EXPECT_EQ(must(await(vocabulary.findByLemma("apple"))), card);
    vocabulary.remove("c");

    ASSERT_TRUE(eventually([&] { return books.size() == 3; }));
    // The watcher gets the current book at once, then one after the save and one after the
    // removal. The refused save reports nothing, or the third book would hold the card again.
    EXPECT_THAT(books, ElementsAre(IsEmpty(), ElementsAre(card), IsEmpty()));
    EXPECT_EQ(sql("SELECT count(*) FROM card_context"), "0");
}

}  // namespace
}  // namespace vl::test
