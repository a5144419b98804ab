/*
 * Runs the vocabulary service against a real SQLite store in a temporary folder. The fixture opens
 * the store before building the service on it, and each test then collects words and reads back
 * the cards or watches them change.
 */
#include "vl_vocab/vocabulary_service.h"

#include "support/test.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {
namespace {

struct Vocabulary : testing::Test {
    TempFolder folder;
    std::unique_ptr<SqliteLocalStorage> storage =
        must(await(SqliteLocalStorage::openAt(folder.path())));
    VocabularyService service{storage->vocabulary()};
};

TEST_F(Vocabulary, KeepsTheThreeNewestCuesOnOneCardEvenWhenCollectingOverlaps)
{
    service.collect("apple", "en", {.mediaRefId = "m", .cueText = "first"});
    // None of these calls is awaited, so they overlap. The cue at 2s is later replaced by "new",
    // which has the same media and start, and moves to the front: 3, 2, 1 becomes 2, 3, 1.
    for (const Duration start : {1s, 2s, 3s})
        service.collect("Apple", "zh", {.mediaRefId = "m", .cueText = "old", .start = start});
    const WordCard card = must(await(service.collect(
        "APPLE", "en", {.mediaRefId = "m", .cueText = "new", .start = 2s, .end = 9s})));

    EXPECT_EQ(must(await(service.all())), std::vector{card});
    EXPECT_EQ(card.lemma, "apple");
    EXPECT_TRUE(card.id.endsWith("_0"));
    ASSERT_EQ(card.contexts.size(), 3);
    EXPECT_EQ(card.contexts[0].cueText, "new");
    EXPECT_EQ(card.contexts[1].start, 3s);
    EXPECT_EQ(card.contexts[2].start, 1s);
}

TEST_F(Vocabulary, TellsWatchersOfChangesAndPassesFailuresOn)
{
    const CardContext context{.mediaRefId = "m", .cueText = "Run!"};
    QObject watcher;
    std::vector<WordCard> book;
    service.watch(&watcher, [&](const auto& cards) { book = cards; });
    const QString id = must(await(service.collect("run", "en", context))).id;
    service.markMastery(id, MasteryLevel::Mastered);
    ASSERT_TRUE(
        eventually([&] { return !book.empty() && book[0].mastery == MasteryLevel::Mastered; }));
    service.remove(id);
    // An empty book means removal only because the wait above has already seen the card in it.
    ASSERT_TRUE(eventually([&] { return book.empty(); }));

    await(storage->close());
    EXPECT_THAT(await(service.collect("run", "en", context)), FailsWith("查找词条失败"));
}

}  // namespace
}  // namespace vl::test
