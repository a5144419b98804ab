/*
 * Checks what can be looked up in a list of cues: the cue at or near a time, the sentence a cue
 * belongs to, the sentence before or after, and the places where a query occurs. The cues are
 * built in memory by a small helper, so no parser takes part. SubtitleIndex sorts them by start,
 * and the positions expected from it count in that order.
 */
#include "support/test.h"
#include "vl_subtitle_core/subtitle_index.h"
#include "vl_subtitle_core/transcript_search.h"

namespace vl::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

Cue cue(Duration start, Duration end, const QString& text = {})
{
    return {.start = start, .end = end, .plainText = text};
}

QString textOf(const std::optional<Cue>& found)
{
    return found ? found->plainText : "none";
}

TEST(SubtitleIndex, PrefersTheCueThatIsAboutToStart)
{
    // Sorted, the cues start at 1 s, 2030 ms, 5 s and 6 s. At 1980 ms the second is 50 ms away and
    // the first still counts as active; at 1990 ms it is 40 ms away and wins, while indexAt stays
    // with the first.
    const SubtitleIndex index({cue(2030ms, 3s), cue(1s, 2s), cue(5s, 9s), cue(6s, 7s)});
    EXPECT_EQ(index.activeIndexAt(1980ms), 0);
    EXPECT_EQ(index.activeIndexAt(1990ms), 1);
    EXPECT_EQ(index.indexAt(1990ms), 0);
    // The end is exclusive: at exactly 3 s the cue ending there is over.
    EXPECT_EQ(index.activeIndexAt(3s), std::nullopt);
    EXPECT_EQ(index.indexAt(8s), std::nullopt);
    EXPECT_EQ(index.previousBefore(8s)->start, 2030ms);
    EXPECT_EQ(index.nextAfter(5s)->start, 6s);

    const SubtitleIndex empty;
    EXPECT_FALSE(empty.activeIndexAt(0s) || empty.nextForReplay(0s) || empty.previousForReplay(0s));
    EXPECT_THROW(empty.sentenceRangeAt(0), std::out_of_range);
}

TEST(SubtitleIndex, JoinsCuesByPunctuationOrGroup)
{
    const auto joins = [](const Cue& one, const Cue& next) {
        return SubtitleIndex({one, next}).sentenceRangeAt(1).first == 0;
    };
    Cue one = cue(0s, 1s, "他说， ” ");
    Cue next = cue(1350ms, 2s);
    // A gap of 350 ms still joins and 351 ms does not. The comma counts although a space and a
    // closing quote follow it.
    EXPECT_TRUE(joins(one, next));
    EXPECT_FALSE(joins(one, cue(1351ms, 2s)));
    EXPECT_FALSE(joins(cue(0s, 1s, "好。"), next));
    one.actor = "Ann";
    // A missing actor on one side does not part the cues; two different actors do.
    EXPECT_TRUE(joins(one, next));
    next.actor = "Bob";
    EXPECT_FALSE(joins(one, next));

    // The grouped cues lie 2 s apart with no text, so the group alone joins them. The first cue
    // ends in a comma just where the group begins, but it stays outside.
    std::vector<Cue> cues{cue(0s, 3s, "a,")};
    for (int i = 1; i <= 5; ++i)
        cues.push_back({.start = i * 3s, .end = i * 3s + 1s, .groupId = "g"});
    EXPECT_EQ(SubtitleIndex(cues).sentenceRangeAt(0), (SentenceRange{0, 0}));
    EXPECT_EQ(SubtitleIndex(cues).sentenceRangeAt(3), (SentenceRange{1, 5}));
}

TEST(SubtitleIndex, StepsBySentenceAndOverStackedLines)
{
    // "Yes." and "是。" start 40 ms apart and count as one step, so stepping from either one passes
    // over the other.
    const SubtitleIndex index({cue(1s, 2s, "I think,"), cue(2200ms, 3s, "go."), cue(5s, 6s, "Yes."),
                               cue(5040ms, 6s, "是。"), cue(8s, 9s, "End.")});
    EXPECT_EQ(textOf(index.nextForReplay(0s)), "I think,");
    EXPECT_EQ(textOf(index.nextForReplay(1s)), "Yes.");
    EXPECT_EQ(textOf(index.sentenceAfter(2)), "End.");
    EXPECT_EQ(textOf(index.nextForReplay(10s)), "none");
    EXPECT_EQ(textOf(index.sentenceBefore(3)), "I think,");
    EXPECT_EQ(textOf(index.previousForReplay(4s)), "I think,");
    EXPECT_EQ(textOf(index.previousForReplay(2500ms)), "none");
    EXPECT_EQ(textOf(index.previousForReplay(10s)), "End.");
}

TEST(SubtitleIndex, NextSentenceGetsThroughALongChainOfCommas)
{
    std::vector<Cue> cues;
    cues.reserve(6);
    for (int i = 0; i < 6; ++i)
        cues.push_back(cue(i * 1s, i * 1s + 1s, QString::number(i) + ','));
    const SubtitleIndex index(cues);
    // A chain joined by commas is cut at four cues, here 1 to 4; the group of five above was not
    // cut.
    EXPECT_EQ(index.sentenceRangeAt(4), (SentenceRange{1, 4}));
    EXPECT_EQ(textOf(index.nextForReplay(1s)), "4,");
    EXPECT_EQ(textOf(index.nextForReplay(4s)), "5,");
    EXPECT_EQ(textOf(index.nextForReplay(5s)), "none");
}

TEST(TranscriptSearch, IsLiteralButBlindToCaseAndLayout)
{
    const auto find = [](const QString& text, const QString& query) {
        // The empty first cue and the odd index 9 show that a match gives the position in the
        // list, not Cue::index.
        const Cue cues[] = {{}, {.index = 9, .plainText = text}};
        return findTranscriptMatches(cues, query);
    };
    using Match = TranscriptMatch;
    EXPECT_THAT(find(" in New \n York", " new\u00a0york "), ElementsAre(Match{1, 4, 14}));
    EXPECT_THAT(find("aaaaa", "AA"), ElementsAre(Match{1, 0, 2}, Match{1, 2, 4}));
    // Offsets count UTF-16 units: the emoji takes two, so "é" is at 4, and the last letter, also
    // two units, ends at 12.
    EXPECT_THAT(find("ßİ😀école 𐐀", "ÉCOLE 𐐨"), ElementsAre(Match{1, 4, 12}));
    EXPECT_THAT(find("straße", "STRASSE"), IsEmpty());
    EXPECT_THAT(find("axb", "a.b"), IsEmpty());
    EXPECT_THAT(find("a b", "  "), IsEmpty());
}

}  // namespace
}  // namespace vl::test
