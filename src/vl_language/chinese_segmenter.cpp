/*
 * Finds the best cut by dynamic programming over word counts. segment() asks the index once for
 * the counts of all substrings short enough to be words, addNumeralUnits() adds numbers with
 * units, and bestBreaks() scores the cuts from the end backwards. The words are then read off
 * forwards. Positions are code points, which Characters turns back into UTF-16 offsets.
 */
#include "vl_language/chinese_segmenter.h"

#include "vl_core/unicode.h"

#include <cmath>
#include <limits>

namespace vl {
namespace {

constexpr int kMaxNumerals = 4;
constexpr QStringView kNumerals = u"零〇一二三四五六七八九十百千万亿两";
constexpr QStringView kCountingUnits[] = {
    u"年级", u"班",   u"岁",   u"月",   u"日",   u"号",   u"点",   u"分", u"秒", u"年", u"天",
    u"周",   u"个月", u"学期", u"小时", u"分钟", u"世纪", u"年代", u"层", u"楼", u"届",
};

// A text whose positions count code points.
class Characters {
public:
    explicit Characters(QString text) : text_(std::move(text))
    {
        while (offsets_.back() < text_.size())
            offsets_.push_back(offsets_.back() + codePointAt(text_, offsets_.back()).width);
    }

    int size() const { return static_cast<int>(offsets_.size()) - 1; }

    int lastEndOfWordAt(int start) const
    {
        return std::min(start + ChineseSegmenter::kMaxWordLength, size());
    }

    ChineseSegment between(int start, int end) const
    {
        const int from = offsets_[start];
        const int to = offsets_[end];
        return {from, to, text_.sliced(from, to - from)};
    }

private:
    QString text_;
    // One entry for each character's start and one for the end: a plain character and then a
    // surrogate pair give {0, 1, 3}, so size() is 2.
    std::vector<int> offsets_{0};
};

QSet<QString> candidateWords(const Characters& text)
{
    QSet<QString> words;
    for (int start = 0; start < text.size(); ++start) {
        for (int end = start + 1; end <= text.lastEndOfWordAt(start); ++end)
            words.insert(text.between(start, end).text);
    }
    return words;
}

// Gives each unlisted number with a unit the count of that unit.
void addNumeralUnits(QStringView text, WordCounts& counts)
{
    for (; !text.isEmpty(); text = text.sliced(1)) {
        qsizetype numerals = 0;
        while (numerals < std::min<qsizetype>(text.size(), kMaxNumerals)
               && kNumerals.contains(text[numerals]))
            ++numerals;
        // No stop at the first match: 三年级 can add both 三年 and 三年级, and bestBreaks() chooses. Four
        // numerals and a unit of two stay within kMaxWordLength.
        for (const QStringView unit : kCountingUnits) {
            if (numerals == 0 || !text.sliced(numerals).startsWith(unit))
                continue;
            const QString word = text.first(numerals + unit.size()).toString();
            // 三十五岁 takes the count of 岁; a word already counted keeps its own.
            const std::int64_t count = counts.value(unit.toString());
            if (count > 0 && !counts.contains(word))
                counts.insert(word, count);
        }
    }
}

// For each position, where the first word of the best cut of the rest ends.
std::vector<int> bestBreaks(const Characters& text, const WordCounts& counts, std::int64_t total)
{
    constexpr double kImpossible = -std::numeric_limits<double>::infinity();
    const double logTotal = std::log(std::max<std::int64_t>(total, 1));
    std::vector<double> scores(text.size() + 1, 0.0);
    std::vector<int> breaks(text.size());
    for (int start = text.size() - 1; start >= 0; --start) {
        double best = kImpossible;
        breaks[start] = start + 1;
        for (int end = start + 1; end <= text.lastEndOfWordAt(start); ++end) {
            // A lone character counts as seen once, so unknown text can still be cut; a longer
            // unlisted string gets 0 and is ruled out.
            const std::int64_t unlisted = end == start + 1 ? 1 : 0;
            const std::int64_t count = counts.value(text.between(start, end).text, unlisted);
            // With total 1000 and counts 10 for AB, 20 for A and 30 for B, AB scores ln 0.01 =
            // -4.6, and A then B -3.9 - 3.5 = -7.4, so AB stays whole.
            const double score = count > 0 ? std::log(count) - logTotal + scores[end] : kImpossible;
            // A tie keeps the shorter first word.
            if (score > best) {
                best = score;
                breaks[start] = end;
            }
        }
        // If even the lone character is listed with count 0, it is scored like a count of 1, which
        // keeps the scores before it finite.
        scores[start] = best == kImpossible ? scores[start + 1] - logTotal : best;
    }
    return breaks;
}

}  // namespace

std::vector<ChineseSegment> ChineseSegmenter::segment(const QString& text) const
{
    const Characters characters(text);
    WordCounts counts = index_ ? index_->frequencies(candidateWords(characters)) : WordCounts();
    addNumeralUnits(text, counts);
    const auto breaks = bestBreaks(characters, counts, index_ ? index_->segmentTotal() : 1);

    std::vector<ChineseSegment> words;
    for (int start = 0; start < characters.size(); start = breaks[start])
        words.push_back(characters.between(start, breaks[start]));
    return words;
}

}  // namespace vl
