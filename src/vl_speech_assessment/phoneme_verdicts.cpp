/*
 * Compares the phonemes heard with those expected and counts the matches of each word.
 * greedyPhoneDecode reads a sequence of ids off the logits, and buildPhonemeVerdicts aligns such a
 * sequence with the reference by edit distance. It then walks through the words, each taking its
 * share of the expected phonemes. Verdicts and totals are worked out from these counts on request.
 */
#include "vl_speech_assessment/phoneme_verdicts.h"

#include "vl_core/edit_distance.h"

namespace vl {
namespace {

struct Alignment {
    std::vector<std::optional<int>> heardAt;  // for each expected phoneme
    std::vector<int> extras;
};

Alignment alignPhonemes(const std::vector<int>& heard, const std::vector<int>& expected)
{
    const auto distance = editDistances(heard, expected);
    Alignment alignment{.heardAt = std::vector<std::optional<int>>(expected.size())};
    // Walks the distance table back from its end, preferring a pairing, then an extra, then a gap.
    // Heard 5 7 against expected 5 6 7 pairs both ends and leaves the place of 6 empty. Once
    // `heard` is used up, the remaining places stay empty too.
    for (size_t i = heard.size(), j = expected.size(); i > 0;) {
        if (j > 0 && distance[i][j] == distance[i - 1][j - 1] + (heard[i - 1] != expected[j - 1]))
            alignment.heardAt[--j] = heard[--i];
        else if (distance[i][j] == distance[i - 1][j] + 1)
            alignment.extras.push_back(heard[--i]);
        else
            --j;
    }
    // The extras were gathered from the end.
    std::ranges::reverse(alignment.extras);
    return alignment;
}

QString spell(const std::vector<int>& ids, const QStringList& symbols)
{
    QStringList spelled;
    for (const int id : ids)
        spelled << symbols.value(id, "?");
    return spelled.join(' ');
}

}  // namespace

WordPhonemeVerdict WordPhonemeVerdictResult::verdict() const
{
    // Also guards the division below.
    if (expectedCount < 1)
        return WordPhonemeVerdict::Unassessed;
    const double share = double(matchedCount) / expectedCount;
    // 4 of 5 is a hit, 1 of 3 is partial and 1 of 4 is a miss.
    if (share >= 0.8)
        return WordPhonemeVerdict::Hit;
    return share >= 0.3 ? WordPhonemeVerdict::Partial : WordPhonemeVerdict::Miss;
}

int PhonemeVerdicts::hitCount() const
{
    return int(
        std::ranges::count(words, WordPhonemeVerdict::Hit, &WordPhonemeVerdictResult::verdict));
}

int PhonemeVerdicts::judgedCount() const
{
    return int(
        std::ranges::count_if(words, [](const auto& word) { return word.expectedCount > 0; }));
}

std::vector<int> greedyPhoneDecode(const PhonemeLogits& logits)
{
    std::vector<int> heard;
    int previous = PhonemeLogits::kBlankId;
    for (int frame = 0; frame < logits.frames(); ++frame) {
        const int best = logits.bestClass(frame, PhonemeLogits::kBlankId, 0);
        if (best != previous && best != PhonemeLogits::kBlankId)
            heard.push_back(best);
        // Blank is remembered too, so a phoneme that returns after a blank counts again: a a blank
        // a gives a a.
        previous = best;
    }
    return heard;
}

PhonemeVerdicts buildPhonemeVerdicts(const LexiconLookup& expected,
                                     const std::vector<int>& heardIds, const QStringList& symbols,
                                     const QStringList& words)
{
    const Alignment alignment = alignPhonemes(heardIds, expected.phonemeIds);
    PhonemeVerdicts verdicts{
        .extraCount = int(alignment.extras.size()),
        .extraText = spell(alignment.extras, symbols),
        .heardText = spell(heardIds, symbols),
    };
    // Runs on across the words, so `wordPhonemeCounts` needs an entry for each word and their sum
    // must not exceed the expected phonemes. A count of 0 leaves it in place.
    int phoneme = 0;
    for (int i = 0; i < words.size(); ++i) {
        WordPhonemeVerdictResult word{.word = words[i],
                                      .expectedCount = expected.wordPhonemeCounts[i]};
        std::vector<int> heard;
        for (const int end = phoneme + word.expectedCount; phoneme < end; ++phoneme) {
            if (const auto id = alignment.heardAt[phoneme]) {
                heard.push_back(*id);
                // A wrong phoneme heard in this place still shows in the word's heard text but is
                // not a match.
                word.matchedCount += *id == expected.phonemeIds[phoneme];
            }
        }
        word.heardText = spell(heard, symbols);
        verdicts.words.push_back(std::move(word));
    }
    return verdicts;
}

}  // namespace vl
