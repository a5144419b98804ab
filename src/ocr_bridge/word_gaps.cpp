#include "ocr_bridge/word_gaps.h"

#include "ocr_bridge/letter_specks.h"
#include "ocr_bridge/marks.h"
#include "ocr_bridge/shapes.h"

#include <optional>

namespace vl {
namespace {

// A thin face's hairlines fade in small print, and the gap beside a faded stroke of a v or w grows
// to two or three times those between letters, and to near the width of a space: "ve ry", "wi ll".
// The spaces that Tesseract leaves out are as wide as those it keeps, and the line's spaces are
// alike to within a pixel or two.
constexpr double kLeastShareOfASpace = 0.9;  // of the line's middle gap between words
constexpr double kLeastToLetterGaps = 3;     // times the line's middle gap between letters
constexpr double kLeastSpace = 0.15;         // of the height from the baseline to the line's top
// A speck of the picture caught between two words parts their space in two, and the part before it
// would pass for a gap within the word, and narrow the line's spaces: "sof a in" for "sofa in". No
// letter is so small: an x-height is over half the height from the baseline to the line's top.
constexpr double kLargestSpeck = 0.25;  // of the height from the baseline to the line's top

// A run of columns without ink.
struct Gap {
    int left;
    int width;
};

// Whether `blot` is a speck that lies wholly between the boxes of the words.
bool isSpeckBetweenWords(const QRect& blot, const std::vector<Word>& words, int ascent)
{
    return std::max(blot.width(), blot.height()) <= kLargestSpeck * ascent
           && std::ranges::none_of(words, [&](const Word& word) {
                  return word.box.left() <= blot.right() && blot.left() <= word.box.right();
              });
}

// The columns of a line that hold ink above the baseline, measured once. The tail of a j, y or g
// reaches back below the letter before it, under the space before its word ("a jar"); the bowl of a
// serif g floats above the baseline, apart from its tail, as small as a mark.
class LineColumns {
public:
    LineColumns(const QImage& pixels, const QRect& line, int baseline,
                const std::vector<Word>& words)
        : within_(line.intersected(pixels.rect())),
          inked_(std::size_t(std::max(0, within_.width())))
    {
        QRect above = within_;
        above.setBottom(std::min(baseline, within_.bottom()));
        for (const QRect& blot : blotsIn(pixels, above)) {
            if (isSpeckBetweenWords(blot, words, baseline - line.top()))
                continue;
            for (int x = blot.left(); x <= blot.right(); ++x)
                inked_[std::size_t(x - within_.left())] = true;
        }
    }

    // The runs without ink from column `from` to `to`, with ink on both sides.
    std::vector<Gap> gapsWithin(int from, int to) const
    {
        std::vector<Gap> gaps;
        for (int x = from + 1; x <= to; ++x) {
            if (isInked(x) || !isInked(x - 1))
                continue;
            int end = x;
            while (end <= to && !isInked(end))
                ++end;
            if (end <= to)
                gaps.push_back({x, end - x});
            x = end;
        }
        return gaps;
    }

private:
    bool isInked(int x) const
    {
        return !within_.contains(x, within_.top()) || inked_[std::size_t(x - within_.left())];
    }

    QRect within_;
    std::vector<bool> inked_;
};

// The gaps of a word: those between its letters, and the space after it. Tesseract's boxes of words
// and signs begin where their ink does, but may end a letter short of it, as where the last letter
// is a small a: a word reaches to the next one's box, and the last to the end of its own.
struct WordGaps {
    std::vector<Gap> within;
    std::optional<Gap> after;
};

std::vector<WordGaps> gapsOfWords(const std::vector<Word>& words, const LineColumns& columns)
{
    std::vector<WordGaps> gaps;
    for (std::size_t index = 0; index < words.size(); ++index) {
        const bool isLast = index + 1 == words.size();
        const int reach = isLast ? words[index].box.right() : words[index + 1].box.left();
        WordGaps ofWord{columns.gapsWithin(words[index].box.left(), reach), std::nullopt};
        if (!isLast && !ofWord.within.empty()
            && ofWord.within.back().left + ofWord.within.back().width == reach) {
            ofWord.after = ofWord.within.back();
            ofWord.within.pop_back();
        }
        gaps.push_back(std::move(ofWord));
    }
    return gaps;
}

// The least gap within a word that is a space: nearly as wide as the line's spaces, and clearly
// wider than its gaps between letters.
double leastSpaceOf(const LineSpacing& spacing, int ascent)
{
    return std::max({kLeastShareOfASpace * spacing.betweenWords,
                     kLeastToLetterGaps * spacing.betweenLetters, kLeastSpace * ascent});
}

std::optional<LineSpacing> spacingOf(const std::vector<WordGaps>& gaps)
{
    std::vector<int> spaces;
    std::vector<int> betweenLetters;
    for (const WordGaps& ofWord : gaps) {
        for (const Gap& gap : ofWord.within)
            betweenLetters.push_back(gap.width);
        if (ofWord.after)
            spaces.push_back(ofWord.after->width);
    }
    if (spaces.empty())
        return std::nullopt;
    return LineSpacing{.betweenLetters = betweenLetters.empty() ? 0 : ink::medianOf(betweenLetters),
                       .betweenWords = ink::medianOf(spaces)};
}

std::size_t letterCount(const std::vector<Sign>& signs)
{
    return std::size_t(std::ranges::count_if(signs, [](const Sign& sign) {
        return !sign.text.isEmpty() && sign.text.front().isLetter();
    }));
}

// The word parted at `gap` into two known words, between the two signs whose boxes meet nearest to
// it, no farther from it than `farthest`. A word that is known whole parts only beside a word of
// one letter, as "met a": the gaps of a word of thin strokes, as "table" or "bring", may be nearly
// as wide as a space, and the dictionary knows many a piece of one, as "tab" and "le".
std::optional<std::pair<std::vector<Sign>, std::vector<Sign>>>
partedAt(const Word& word, const Gap& gap, int farthest, const IsWord& isWord)
{
    const bool isKnownWhole = isKnown(word.signs, isWord);
    std::optional<std::size_t> nearest;
    int leastDistance = farthest + 1;
    for (std::size_t at = 1; at < word.signs.size(); ++at) {
        const std::vector<Sign> before(word.signs.begin(), word.signs.begin() + std::ptrdiff_t(at));
        const std::vector<Sign> after(word.signs.begin() + std::ptrdiff_t(at), word.signs.end());
        const int distance = std::abs(word.signs[at - 1].box.right() + 1 - gap.left);
        if (distance < leastDistance
            && (!isKnownWhole || letterCount(before) == 1 || letterCount(after) == 1)
            && isKnown(before, isWord) && isKnown(after, isWord)) {
            nearest = at;
            leastDistance = distance;
        }
    }
    if (!nearest)
        return std::nullopt;
    const auto at = word.signs.begin() + std::ptrdiff_t(*nearest);
    return std::pair(std::vector<Sign>(word.signs.begin(), at),
                     std::vector<Sign>(at, word.signs.end()));
}

}  // namespace

bool LineSpacing::isSpace(int width) const
{
    return 2 * width >= betweenLetters + betweenWords;
}

std::optional<LineSpacing> spacingOf(const std::vector<Word>& words, const QImage& pixels,
                                     const QRect& line, int baseline)
{
    if (words.size() < 2 || baseline <= line.top())
        return std::nullopt;
    const LineColumns columns(pixels, line, baseline, words);
    return spacingOf(gapsOfWords(words, columns));
}

std::vector<Word> splitAtWordGaps(std::vector<Word> words, const QImage& pixels, const QRect& line,
                                  int baseline, const IsWord& isWord)
{
    const int ascent = baseline - line.top();
    if (words.size() < 2 || ascent <= 0)
        return words;
    const LineColumns columns(pixels, line, baseline, words);
    const std::vector<WordGaps> gaps = gapsOfWords(words, columns);
    const std::optional<LineSpacing> spacing = spacingOf(gaps);
    if (!spacing)
        return words;
    const double least = leastSpaceOf(*spacing, ascent);
    std::vector<Word> kept;
    for (std::size_t index = 0; index < words.size(); ++index) {
        Word& word = words[index];
        const std::vector<Gap>& within = gaps[index].within;
        const auto widest = std::ranges::max_element(within, {}, &Gap::width);
        auto parts = widest == within.end() || widest->width < least
                         ? std::nullopt
                         : partedAt(word, *widest, std::max(widest->width, ascent / 2), isWord);
        if (!parts) {
            kept.push_back(std::move(word));
            continue;
        }
        kept.push_back(wordOf(std::move(parts->first), word.confidence));
        kept.push_back(wordOf(std::move(parts->second), word.confidence));
    }
    return kept;
}

std::vector<Word> joinedAfterSpacedStrokes(std::vector<Word> words, const QImage& pixels,
                                           const QRect& line, int baseline)
{
    const std::optional<LineSpacing> spacing = spacingOf(words, pixels, line, baseline);
    if (!spacing)
        return words;
    for (Word& word : words) {
        if (word.signs.size() < 2 || word.text.size() < 3 || word.text[1] != ' '
            || word.signs.front().text.size() != 1)
            continue;
        const int gap = word.signs[1].box.left() - word.signs.front().box.right() - 1;
        if (!spacing->isSpace(gap))
            word.text.remove(1, 1);
    }
    return words;
}

}  // namespace vl
