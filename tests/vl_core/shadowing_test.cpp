/*
 * Checks the comparison of a spoken attempt with the expected text, and the two scores and the
 * script check that go with it. Text is split into comparable units, the units are aligned into
 * pieces, and the pronunciation grade is computed from that alignment. Expected text comes first
 * in the calls.
 */
#include "support/test.h"
#include "vl_core/intelligibility.h"
#include "vl_core/pronunciation_grade.h"

namespace vl::test {
namespace {

using testing::ElementsAre;
using enum DiffOp;

TEST(ShadowingDiff, AlignsWithTheFewestEdits)
{
    // Pieces keep the expected text with the space after it, so they can be shown as they are,
    // while the heard side is reduced to bare units. An extra spoken word carries its own text and
    // nothing heard.
    EXPECT_THAT(compareShadowing("I can't go", "I cant go now").pieces,
                ElementsAre(DiffPiece{"I ", Match, "i"}, DiffPiece{"can't ", Replace, "cant"},
                            DiffPiece{"go", Match, "go"}, DiffPiece{"now", Insert, {}}));
    // The accented letter is a unit of its own, so two expected units face one spoken word: one is
    // deleted and the other replaced.
    EXPECT_THAT(compareShadowing("café", "cafe").pieces,
                ElementsAre(DiffPiece{"caf", Delete, {}}, DiffPiece{"é", Replace, "cafe"}));
    EXPECT_EQ(compareShadowing("'Tis", "").leading, "'");
    // Punctuation falls away, each Chinese character is a unit, and an apostrophe inside a word
    // stays.
    EXPECT_EQ(comparableUnits("你好，World's 2!"), (QStringList{"你", "好", "world's", "2"}));
}

TEST(Intelligibility, CostsMissingWordsMoreThanExtraOnes)
{
    // Two of three expected words match. Charging the extra word in full would give 2 / 4 = 50; 57
    // agrees with charging half, 2 / 3.5.
    EXPECT_EQ(scoreIntelligibility("I can't go", "I cant go now").percent, 57);
    EXPECT_EQ(scoreIntelligibility("’Cause I don’t.", "CAUSE I DON'T").percent, 100);
    // With no comparable unit in the first text the count is 0, although the second has two words.
    EXPECT_EQ(scoreIntelligibility("……", "a b").spokenCount, 0);
}

TEST(PronunciationGrade, GivesPartialCreditToCloseWordsAndIgnoresExtraOnes)
{
    const auto grade = [](const char* expected, const char* spoken) {
        return gradePronunciation(compareShadowing(expected, spoken));
    };
    const PronunciationReport report = grade("Hello, world.", "oh hello word");
    // The extra "oh" costs nothing. "hello" alone would make 50 of 100, and the rest is partial
    // credit for "word" in place of "world".
    EXPECT_EQ(report.score100(), 80);
    EXPECT_EQ(report.tier(), PronunciationTier::Good);
    EXPECT_EQ(report.ratings.back().heard, "word");
    // Two letters of five differ here and the word is still close; with three it is wrong.
    EXPECT_EQ(grade("abcde", "abcxy").ratings[0].grade, WordGrade::Close);
    EXPECT_EQ(grade("abcde", "abxyz").ratings[0].grade, WordGrade::Wrong);
    EXPECT_FALSE(grade("", "extra").hasRating());
}

TEST(WritingScript, IsThatOfMostLetters)
{
    // Letters are counted, not words: five Latin against three Cyrillic here, five against six
    // below.
    EXPECT_EQ(dominantWritingScript("Hello мир"), WritingScript::Latin);
    EXPECT_EQ(dominantWritingScript("Hello привет"), WritingScript::Other);
    EXPECT_TRUE(isWritingScriptMismatch("你好こん", "hello"));
    // Digits belong to no script, so they cannot make a mismatch.
    EXPECT_FALSE(isWritingScriptMismatch("hello", "123"));
}

}  // namespace
}  // namespace vl::test
