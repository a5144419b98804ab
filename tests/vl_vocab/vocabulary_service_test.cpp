#include "vl_vocab/vocabulary_service.h"

#include "support/test.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {
namespace {

TEST(VocabularyService, OneCardKeepsItsThreeLatestCues)
{
    const TempFolder folder;
    const auto storage = must(await(SqliteLocalStorage::openAt(folder.path())));
    VocabularyService vocabulary(storage->vocabulary());
    const auto at = [](Duration start) { return CardContext{.mediaRefId = "m", .start = start}; };

    vocabulary.collect("Run", "en", at(1s));
    for (const Duration start : {2s, 3s, 4s, 3s})
        vocabulary.collect("run", "zh", at(start));
    await(vocabulary.drained());

    const auto cards = must(await(vocabulary.all()));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].lemma, "Run");
    EXPECT_EQ(cards[0].language, "en");
    EXPECT_THAT(cards[0].contexts, testing::ElementsAre(at(3s), at(4s), at(2s)));
}

}  // namespace
}  // namespace vl::test
