/*
 * Turns the pieces of a shadowing diff into word ratings and sums them up as a score and a tier.
 * gradePronunciation rates the pieces one by one in their order; the report stores no totals, so
 * its methods recompute them from `ratings`. The tier builds on score100, which builds on score,
 * so a change to a word's score moves all three.
 */
#include "vl_core/pronunciation_grade.h"

#include "vl_core/edit_distance.h"
#include "vl_core/unicode.h"

#include <cmath>

namespace vl {
namespace {

constexpr double kCloseSimilarity = 0.6;
constexpr double kCloseScore = 0.6;
constexpr int kExcellentFrom = 90;
constexpr int kGoodFrom = 75;
constexpr int kFairFrom = 60;

// One minus the edit distance over the longer length, ignoring case and the shape of apostrophes.
// "think" and "thing" differ in one of five letters: 1 - 1/5 = 0.8, which rates as Close. The
// minimum length of 1 avoids 0/0 when both are empty.
double similarity(const QString& word, const QString& heard)
{
    const QString a = word.toLower().replace(u'’', '\'');
    const QString b = heard.toLower().replace(u'’', '\'');
    const auto length = static_cast<double>(std::max({a.size(), b.size(), qsizetype{1}}));
    return 1 - editDistances(a, b).back().back() / length;
}

WordRating rate(const DiffPiece& piece)
{
    // Removes white space but no punctuation, so a comma behind the word stays.
    const QString word = trimWhiteSpace(piece.text);
    if (piece.op == DiffOp::Match)
        return {.word = word, .grade = WordGrade::Correct, .score = 1};
    if (piece.op == DiffOp::Delete)
        return {.word = word, .grade = WordGrade::Missing};
    if (piece.op == DiffOp::Insert)
        return {.word = word, .grade = WordGrade::Extra};
    // What remains is a Replace, the one case in which the two words are compared.
    const QString heard = trimWhiteSpace(piece.spoken.value_or(""));
    if (similarity(word, heard) >= kCloseSimilarity)
        return {.word = word, .grade = WordGrade::Close, .heard = heard, .score = kCloseScore};
    return {.word = word, .grade = WordGrade::Wrong, .heard = heard};
}

int countOf(const std::vector<WordRating>& ratings, WordGrade grade)
{
    return static_cast<int>(std::ranges::count(ratings, grade, &WordRating::grade));
}

}  // namespace

int PronunciationReport::ratedCount() const
{
    return static_cast<int>(ratings.size()) - countOf(ratings, WordGrade::Extra);
}

// Extra words add 0 to the sum and are left out of the divisor. One Correct, one Close and one
// Extra word give (1 + 0.6) / 2 = 0.8. Without a rated word the score is 0, not a division by
// zero.
double PronunciationReport::score() const
{
    double sum = 0;
    for (const WordRating& rating : ratings)
        sum += rating.score;
    return hasRating() ? sum / ratedCount() : 0;
}

int PronunciationReport::score100() const
{
    return static_cast<int>(std::lround(score() * 100));
}

PronunciationTier PronunciationReport::tier() const
{
    // The bounds apply to the rounded points, so a score of 0.896 counts as 90 and is Excellent.
    const int points = score100();
    if (points >= kExcellentFrom)
        return PronunciationTier::Excellent;
    if (points >= kGoodFrom)
        return PronunciationTier::Good;
    return points >= kFairFrom ? PronunciationTier::Fair : PronunciationTier::NeedsWork;
}

PronunciationReport gradePronunciation(const ShadowingDiff& diff)
{
    PronunciationReport report;
    std::ranges::transform(diff.pieces, std::back_inserter(report.ratings), rate);
    return report;
}

}  // namespace vl
