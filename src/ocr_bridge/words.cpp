#include "ocr_bridge/words.h"

#include "ocr_bridge/accents.h"
#include "ocr_bridge/capital_i.h"
#include "ocr_bridge/dashes.h"
#include "vl_core/cjk.h"

#include <QRegularExpression>

#include <bit>
#include <numeric>
#include <optional>
#include <ranges>

namespace vl {
namespace {

// The word of `signs`, all of which are its.
Word wordOf(std::vector<Sign> signs, float confidence)
{
    QRect box;
    for (const Sign& sign : signs)
        box |= sign.box;
    QString text = textOf(signs);
    return {std::move(text), box, confidence, std::move(signs)};
}

// The signs of a word without the marks before and after it.
QString lettersOf(const std::vector<Sign>& signs)
{
    QString letters;
    for (const Sign& sign : signs)
        letters += sign.text;
    static const QRegularExpression ends(R"(^[^\p{L}\p{N}]+|[^\p{L}\p{N}]+$)");
    return letters.remove(ends);
}

// What is left of a word once the signs marked in `specks` are dropped. A dropped speck that
// parted two letters, or a comma, colon or semicolon from a letter, stood in the space between two
// words, unless only the letters joined make a word.
std::vector<Word> withoutSpecks(Word word, const std::vector<bool>& specks, const IsWord& isWord)
{
    const auto isLetter = [](const Sign& sign) {
        return !sign.text.isEmpty() && sign.text.front().isLetterOrNumber();
    };
    const auto endsAClause = [](const Sign& sign) {
        return sign.text.size() == 1 && QStringLiteral(",:;").contains(sign.text.front());
    };
    std::vector<Word> kept;
    std::vector<Sign> part;
    const auto partsTheWord = [&](std::size_t index) {
        const auto next =
            std::find(specks.begin() + index + 1, specks.end(), false) - specks.begin();
        if (part.empty() || !(isLetter(part.back()) || endsAClause(part.back()))
            || next == std::ssize(specks) || !isLetter(word.signs[next]))
            return false;
        const std::vector<Sign> rest(word.signs.begin() + next, word.signs.end());
        std::vector<Sign> joined = part;
        joined.insert(joined.end(), rest.begin(), rest.end());
        return !isWord(lettersOf(joined)) || (isWord(lettersOf(part)) && isWord(lettersOf(rest)));
    };
    for (std::size_t index = 0; index < word.signs.size(); ++index) {
        if (!specks[index]) {
            part.push_back(std::move(word.signs[index]));
        } else if (partsTheWord(index)) {
            kept.push_back(wordOf(std::move(part), word.confidence));
            part.clear();
        }
    }
    if (!part.empty())
        kept.push_back(wordOf(std::move(part), word.confidence));
    return kept;
}

// Specks read as marks between or inside the words of a line are dropped.
std::vector<Word> withoutSpecksReadAsMarks(std::vector<Word> words, const QImage& pixels,
                                           const QRect& line, int baseline, const IsWord& isWord)
{
    std::vector<Word> kept;
    for (Word& word : words) {
        const std::vector<bool> specks = specksReadAsMarks(word.signs, pixels, line, baseline);
        if (std::ranges::find(specks, true) == specks.end())
            kept.push_back(std::move(word));
        else
            std::ranges::move(withoutSpecks(std::move(word), specks, isWord),
                              std::back_inserter(kept));
    }
    return kept;
}

// Whether a word's letters are a word the language knows, whichever apostrophe it is written with.
bool isKnown(const std::vector<Sign>& signs, const IsWord& isWord)
{
    return isWord(lettersOf(signs).replace(QChar(u'’'), '\''));
}

bool isLetter(const Sign& sign)
{
    return sign.text.size() == 1 && sign.text.front().isLetter();
}

// Over a busy picture the dot of a thin i is lost in the scenery, and its stem is read as an
// apostrophe: "Illino’s" for "Illinois", or with the l before it read as a capital, "I'kes" for
// "likes". An apostrophe or quote hangs from the top of the line; one between two letters whose
// box reaches down to the baseline is the stem of an i, where that makes the word known.
void mendStemsReadAsQuotes(std::vector<Word>& words, int baseline, int ascent, const IsWord& isWord)
{
    constexpr double kBaselineSlack = 0.15;  // of the height from the baseline to the line's top
    static const QString quotes = QStringLiteral("'’‘`");
    for (Word& word : words) {
        std::vector<Sign> signs = word.signs;
        bool changed = false;
        for (std::size_t index = 1; index + 1 < signs.size(); ++index) {
            Sign& sign = signs[index];
            if (sign.text.size() == 1 && quotes.contains(sign.text.front())
                && isLetter(signs[index - 1]) && isLetter(signs[index + 1])
                && sign.box.bottom() >= baseline - kBaselineSlack * ascent) {
                sign.text = QStringLiteral("i");
                changed = true;
            }
        }
        if (!changed || isKnown(word.signs, isWord))
            continue;
        std::vector<std::vector<Sign>> readings{signs};
        if (signs.front().text == QStringLiteral("I")) {
            readings.push_back(signs);
            readings.back().front().text = QStringLiteral("l");
        }
        const auto known = std::ranges::find_if(
            readings, [&](const std::vector<Sign>& reading) { return isKnown(reading, isWord); });
        if (known != readings.end())
            word = wordOf(std::move(*known), word.confidence);
    }
}

constexpr int kInk = 128;  // darker is ink

struct InkInBox {
    int all = 0;
    int loose = 0;  // of the page's loose shapes
};

InkInBox inkIn(const QRect& box, const InkPage& page)
{
    const QRect within = box.intersected(page.pixels.rect());
    InkInBox ink;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (page.pixels.constScanLine(y)[x] >= kInk)
                continue;
            ++ink.all;
            ink.loose += std::ranges::any_of(
                page.loose, [&](const QRect& loose) { return loose.contains(x, y); });
        }
    }
    return ink;
}

// Whether each column of `line` holds ink of a letter: a blot that reaches down near the baseline
// or is larger than a mark.
std::vector<bool> inkedColumns(const QImage& pixels, const QRect& line, int baseline)
{
    constexpr double kLargestMark = 0.5;  // of the height from the baseline to the line's top
    constexpr double kBaselineSlack = 0.15;
    const int ascent = baseline - line.top();
    std::vector<bool> inked(std::size_t(std::max(0, line.width())));
    for (const QRect& blot : blotsIn(pixels, line)) {
        if (blot.bottom() < baseline - kBaselineSlack * ascent
            && std::max(blot.width(), blot.height()) <= kLargestMark * ascent)
            continue;
        for (int x = blot.left(); x <= blot.right(); ++x)
            inked[std::size_t(x - line.left())] = true;
    }
    return inked;
}

// Over a busy picture, a speck of scenery in the space between two words hides it from Tesseract,
// which reads them as one, "Itisn't" for "It isn't", and the speck as a mark, "Let«me", or as part
// of a letter's box. Without the marks and specks that float above the baseline, the space shows
// as columns without ink, as wide as a space is. A word that is not known but falls apart there
// into two known words is two, without the signs that lie wholly in the space. A hyphen there is
// the word's own.
std::vector<Word> splitAtHiddenSpaces(std::vector<Word> words, const QImage& pixels,
                                      const QRect& line, int baseline, const IsWord& isWord)
{
    constexpr double kLeastSpace = 0.3;  // of the height from the baseline to the line's top
    const int ascent = baseline - line.top();
    const QRect within = line.intersected(pixels.rect());
    std::vector<bool> inked;  // of the columns of `within`, found once a word needs them
    std::vector<Word> kept;
    for (Word& word : words) {
        if (ascent <= 0 || word.signs.size() < 2 || isKnown(word.signs, isWord)) {
            kept.push_back(std::move(word));
            continue;
        }
        if (inked.empty())
            inked = inkedColumns(pixels, within, baseline);
        const auto isInked = [&](int x) {
            return !within.contains(x, within.top()) || inked[std::size_t(x - within.left())];
        };
        // The widest run of columns without ink that has ink on both sides within the word.
        int spaceFrom = 0;
        int spaceTo = -1;
        for (int x = word.box.left() + 1; x < word.box.right(); ++x) {
            if (isInked(x) || !isInked(x - 1))
                continue;
            int end = x;
            while (end < word.box.right() && !isInked(end))
                ++end;
            if (end < word.box.right() && end - x > spaceTo - spaceFrom + 1) {
                spaceFrom = x;
                spaceTo = end - 1;
            }
        }
        std::vector<Sign> before;
        std::vector<Sign> after;
        bool hyphened = false;
        for (const Sign& sign : word.signs) {
            if (sign.box.right() > spaceTo)
                (sign.box.left() < spaceFrom ? before : after).push_back(sign);
            else if (sign.box.left() < spaceFrom)
                before.push_back(sign);
            else
                hyphened |= sign.text.size() == 1
                            && sign.text.front().category() == QChar::Punctuation_Dash;
        }
        if (spaceTo - spaceFrom + 1 < kLeastSpace * ascent || hyphened || before.empty()
            || after.empty() || !isKnown(before, isWord) || !isKnown(after, isWord)) {
            kept.push_back(std::move(word));
            continue;
        }
        kept.push_back(wordOf(std::move(before), word.confidence));
        kept.push_back(wordOf(std::move(after), word.confidence));
    }
    return kept;
}

// Letters as the language writes them without accents: "the" for "thé".
QString withoutAccents(const QString& text)
{
    QString plain = text.normalized(QString::NormalizationForm_D);
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return plain.normalized(QString::NormalizationForm_C);
}

// A sign's accent is in doubt where the page's loose ink lies in its box, or a loose shape lies
// over its upper half within half its width of it, for Tesseract's boxes of signs are rough.
// Without such accents, where it has any.
std::optional<std::vector<Sign>> withoutLooseAccents(std::vector<Sign> signs, const InkPage& page)
{
    const auto isLooseAccent = [&](const Sign& sign) {
        const QRect over = sign.box.adjusted(-sign.box.width() / 2, 0, sign.box.width() / 2,
                                             -sign.box.height() / 2);
        return inkIn(sign.box, page).loose > 0
               || std::ranges::any_of(
                   page.loose, [&](const QRect& shape) { return over.contains(shape.center()); });
    };
    bool changed = false;
    for (Sign& sign : signs) {
        if (const QString letters = withoutAccents(sign.text);
            letters != sign.text && isLooseAccent(sign)) {
            sign.text = letters;
            changed = true;
        }
    }
    return changed ? std::optional(std::move(signs)) : std::nullopt;
}

// Over a bright, busy picture, scenery seen between the outlines of two words passes for a faint
// stroke of a letter and is read as one, "didithe" for "did the". Each loose shape of the page is
// read as part of the sign whose box lies nearest; of a word that is not known, the fewest such
// signs are dropped that leave known words. Where accents are in doubt, a part left is known
// where it is so without its loose accents, "aftér-the" for "after the".
std::vector<Word> withoutSpecksReadAsLetters(std::vector<Word> words, const InkPage& page,
                                             const IsWord& isWord, bool accentsInDoubt)
{
    const auto known = [&](Word& part) {
        auto plain = accentsInDoubt ? withoutLooseAccents(part.signs, page) : std::nullopt;
        if (!plain || !isWord(lettersOf(*plain)))
            return isWord(lettersOf(part.signs));
        part = wordOf(std::move(*plain), part.confidence);
        return true;
    };
    constexpr std::size_t kMostDoubtfulSigns = 3;
    constexpr double kLeastLooseShare = 1.0 / 8;  // of the ink in a sign's box
    std::vector<Word> kept;
    for (Word& word : words) {
        const std::vector<Sign>& signs = word.signs;
        std::vector<std::size_t> doubtful;
        for (const QRect& loose : signs.empty() ? std::vector<QRect>() : page.loose) {
            const auto distance = [&](const Sign& sign) {
                return std::abs(sign.box.center().x() - loose.center().x());
            };
            const auto nearest = std::ranges::min_element(signs, {}, distance);
            if (nearest->box.intersects(loose))
                doubtful.push_back(nearest - signs.begin());
        }
        std::ranges::sort(doubtful);
        doubtful.erase(std::ranges::unique(doubtful).begin(), doubtful.end());
        // Tesseract's box of a sign often takes in some of the letters beside it, but a speck
        // read as a letter is a good part of what its box holds, where a fleck on a letter is not.
        std::erase_if(doubtful, [&](std::size_t index) {
            const InkInBox ink = inkIn(signs[index].box, page);
            return ink.loose < kLeastLooseShare * ink.all;
        });
        std::ranges::stable_sort(doubtful, std::greater(), [&](std::size_t index) {
            return inkIn(signs[index].box, page).loose;
        });
        if (doubtful.empty() || doubtful.size() > kMostDoubtfulSigns || isWord(lettersOf(signs))) {
            kept.push_back(std::move(word));
            continue;
        }
        // Each choice of doubtful signs is a mask of bits: fewest signs first, then those that hold
        // the most loose ink.
        std::vector<unsigned> choices(std::size_t{1} << doubtful.size());
        std::iota(choices.begin(), choices.end(), 0U);
        std::ranges::stable_sort(choices, {},
                                 [](unsigned choice) { return std::popcount(choice); });
        bool mended = false;
        for (const unsigned choice : choices | std::views::drop(1)) {
            std::vector<bool> specks(signs.size());
            for (std::size_t bit = 0; bit < doubtful.size(); ++bit)
                specks[doubtful[bit]] = (choice >> bit & 1U) != 0;
            std::vector<Word> parts = withoutSpecks(word, specks, isWord);
            bool allKnown = !parts.empty();
            for (Word& part : parts)
                allKnown = allKnown && known(part);
            if (allKnown) {
                std::ranges::move(parts, std::back_inserter(kept));
                mended = true;
                break;
            }
        }
        if (!mended)
            kept.push_back(std::move(word));
    }
    return kept;
}

// Whether a quote after the first sign of `from`, up to `to`, may close it: any but an apostrophe
// between two letters.
template <typename IsQuote>
bool closesLater(std::vector<Word>::const_iterator from, std::vector<Word>::const_iterator to,
                 const IsQuote& isQuote)
{
    for (auto word = from; word != to; ++word) {
        const std::vector<Sign>& signs = word->signs;
        for (std::size_t index = word == from ? 1 : 0; index < signs.size(); ++index) {
            const bool withinWord = index > 0 && index + 1 < signs.size()
                                    && isLetter(signs[index - 1]) && isLetter(signs[index + 1]);
            if (isQuote(signs[index]) && !withinWord)
                return true;
        }
    }
    return false;
}

// A loose speck that touches the letters of an English line is read as what its words seldom hold:
// an accent, "thé" for "the", an apostrophe between two whole words, "did’the" for "did the", or
// a quote that opens a word and is never closed, "‘Turn left". A loose quote before a word's
// letters is dropped where no quote after it in the line, other than an apostrophe between two
// letters, may close it. A word whose accents are in doubt is taken without them where it is a
// word so. A word that is not known but falls apart at an apostrophe of loose ink into two known
// words is two words; the ending of a contraction has at most two letters, as "'ll" and "n't", so
// the word after the quote has three or more.
std::vector<Word> withoutSpecksTouchingLetters(std::vector<Word> words, const InkPage& page,
                                               const IsWord& isWord)
{
    constexpr qsizetype kLeastLettersAfterQuote = 3;
    static const QString quotes = QStringLiteral("'’‘`\"“”");
    const auto isLoose = [&](const Sign& sign) { return inkIn(sign.box, page).loose > 0; };
    const auto isQuote = [&](const Sign& sign) {
        return sign.text.size() == 1 && quotes.contains(sign.text.front());
    };
    std::vector<Word> kept;
    for (auto word = words.begin(); word != words.end(); ++word) {
        std::vector<Sign>& first = word->signs;
        if (first.size() > 1 && isQuote(first.front()) && isLoose(first.front())
            && !closesLater(word, words.end(), isQuote)) {
            first.erase(first.begin());
            *word = wordOf(std::move(first), word->confidence);
        }
    }
    for (Word& word : words) {
        if (auto plain = withoutLooseAccents(word.signs, page); plain && isWord(lettersOf(*plain)))
            word = wordOf(std::move(*plain), word.confidence);
        std::vector<Sign>& signs = word.signs;
        const auto quote = std::ranges::find_if(signs, isQuote);
        if (quote == signs.begin() || quote == signs.end() || quote + 1 == signs.end()
            || !isLetter(*(quote - 1)) || !isLetter(*(quote + 1)) || !isLoose(*quote)) {
            kept.push_back(std::move(word));
            continue;
        }
        std::vector<Sign> before(signs.begin(), quote);
        std::vector<Sign> after(quote + 1, signs.end());
        const QString whole = lettersOf(signs).replace(QChar(u'’'), '\'');
        const QString last = lettersOf(after);
        if (last.size() < kLeastLettersAfterQuote || isWord(whole) || !isWord(lettersOf(before))
            || !isWord(last)) {
            kept.push_back(std::move(word));
            continue;
        }
        kept.push_back(wordOf(std::move(before), word.confidence));
        kept.push_back(wordOf(std::move(after), word.confidence));
    }
    return kept;
}

bool beginsInACapital(const QString& text)
{
    const auto letter = std::ranges::find_if(text, [](QChar sign) { return sign.isLetter(); });
    return letter != text.end() && letter->isUpper();
}

// Over a bright, busy picture, a speck of it low in the gap after a word is read as a full stop,
// "thé. bridge": it is as small as a real one and lies where one does, and both are remembered as
// loose where the picture beside the line shows such specks. A full stop comes before a word in
// lower case only in a short form: one that holds another, as "a.m.", or a title, as "Mr." or
// "Dr.", which begins in a capital. A loose one elsewhere, in a line that ends as a sentence
// does, is a speck. A line that ends otherwise may be a sentence followed by scenery read as
// small words.
std::vector<Word> withoutSpecksReadAsFullStops(std::vector<Word> words, const InkPage& page,
                                               const QRect& line, int baseline)
{
    // Of the height from the baseline to the line's top.
    constexpr double kLargestMark = 0.5;
    constexpr double kBlur = 0.1;  // how far the ink of a bright shape spreads beyond it
    static const QString sentenceEnds = QStringLiteral(".!?…\"”’");
    const int ascent = baseline - line.top();
    if (words.empty() || words.back().text.isEmpty()
        || !sentenceEnds.contains(words.back().text.back()))
        return words;
    const int blur = std::max(1, int(kBlur * ascent));
    const auto isLoose = [&](int x, int y) {
        return std::ranges::any_of(page.loose, [&](const QRect& shape) {
            return shape.adjusted(-blur, -blur, blur, blur).contains(x, y);
        });
    };
    for (std::size_t index = 0; ascent > 0 && index + 1 < words.size(); ++index) {
        std::vector<Sign>& signs = words[index].signs;
        const std::vector<Sign>& next = words[index + 1].signs;
        if (signs.size() < 2 || signs.back().text != QStringLiteral(".")
            || !isLetter(signs[signs.size() - 2]) || words[index].text.count('.') > 1
            || beginsInACapital(words[index].text) || next.empty() || next.front().text.isEmpty()
            || !next.front().text.front().isLower())
            continue;
        // Tesseract's boxes of signs are rough: the stop is a loose shape after the last ink of
        // the word's letters.
        const int from = words[index].box.left();
        const int to = words[index + 1].box.left();
        const QRect within = QRect(QPoint(from, line.top()), QPoint(to - 1, baseline))
                                 .intersected(page.pixels.rect());
        int lastLetter = from;
        for (int y = within.top(); y <= within.bottom(); ++y) {
            const uchar* row = page.pixels.constScanLine(y);
            for (int x = within.right(); x > lastLetter; --x) {
                if (row[x] < kInk && !isLoose(x, y)) {
                    lastLetter = x;
                    break;
                }
            }
        }
        if (std::ranges::any_of(page.loose, [&](const QRect& shape) {
                return shape.center().x() > lastLetter && shape.left() < to
                       && std::max(shape.width(), shape.height()) <= kLargestMark * ascent
                       && shape.bottom() >= line.top() && shape.top() <= baseline + ascent / 2;
            })) {
            signs.pop_back();
            words[index] = wordOf(std::move(signs), words[index].confidence);
        }
    }
    return words;
}

// A comma or full stop set a little apart from the word it ends, as blur leaves the tail of a
// small comma, is read as a word of its own: "closely ,". Neither ever follows a space.
std::vector<Word> withMarksJoinedToTheirWords(std::vector<Word> words)
{
    std::vector<Word> joined;
    for (Word& word : words) {
        const bool isMark =
            word.signs.size() == 1
            && (word.text == QStringLiteral(",") || word.text == QStringLiteral("."));
        if (isMark && !joined.empty() && !joined.back().signs.empty()
            && isLetter(joined.back().signs.back())) {
            Word& before = joined.back();
            std::vector<Sign> signs = std::move(before.signs);
            signs.push_back(std::move(word.signs.front()));
            before = wordOf(std::move(signs), std::min(before.confidence, word.confidence));
        } else {
            joined.push_back(std::move(word));
        }
    }
    return joined;
}

// A speck of the picture just after a full stop is read as a second one, "Yes..", or as a word of
// stops of its own, "Yes. .". No sentence ends in two stops, and an ellipsis has three.
std::vector<Word> withoutSpecksReadAsSecondStops(std::vector<Word> words)
{
    static const QRegularExpression twoStops(R"((?<![.…])\.\.$)");
    static const QRegularExpression onlyStops(R"(^\.\.?$)");
    static const QRegularExpression sentenceEnd(R"([.!?…]$)");
    std::vector<Word> kept;
    for (Word& word : words) {
        if (onlyStops.match(word.text).hasMatch() && !kept.empty()
            && sentenceEnd.match(kept.back().text).hasMatch())
            continue;
        std::vector<Sign>& signs = word.signs;
        if (twoStops.match(word.text).hasMatch() && !signs.empty()
            && signs.back().text.endsWith('.')) {
            if (signs.back().text.size() == 1)
                signs.pop_back();
            else
                signs.back().text.chop(1);
            word = wordOf(std::move(signs), word.confidence);
        }
        kept.push_back(std::move(word));
    }
    return kept;
}

// Scenery that passes for ink beside a line is read as a few signs of their own, far off. The
// words of a line are never so far apart: of the groups of words so set apart, those of a few
// signs are dropped, unless the line has nothing more.
std::vector<Word> withoutStrayWords(std::vector<Word> words)
{
    constexpr int kFarthestGap = 2;  // in the words' heights
    constexpr qsizetype kMostStraySigns = 3;
    if (words.size() < 2)
        return words;
    std::vector<int> heights;
    for (const Word& word : words)
        heights.push_back(word.box.height());
    std::ranges::nth_element(heights, heights.begin() + std::ssize(heights) / 2);
    const int farthest = kFarthestGap * heights[heights.size() / 2];
    std::vector<std::vector<Word>> groups;
    for (std::size_t index = 0; index < words.size(); ++index) {
        if (index == 0 || words[index].box.left() - words[index - 1].box.right() > farthest)
            groups.emplace_back();
        groups.back().push_back(std::move(words[index]));
    }
    const auto signsIn = [](const std::vector<Word>& group) {
        return std::accumulate(
            group.begin(), group.end(), qsizetype{0},
            [](qsizetype sum, const Word& word) { return sum + word.text.size(); });
    };
    const auto largest = std::ranges::max_element(groups, {}, signsIn);
    std::vector<Word> kept;
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        if (group == largest || signsIn(*group) > kMostStraySigns)
            std::ranges::move(*group, std::back_inserter(kept));
    }
    return kept;
}

bool holdsIdeograph(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) { return isIdeograph(c.unicode()); });
}

// Tesseract reads a hairline 一 as a mark, which is 一 again.
void mendStrokesReadAsMarks(std::vector<Word>& words)
{
    std::vector<Sign> signs;
    for (const Word& word : words)
        std::ranges::copy(word.signs, std::back_inserter(signs));
    const std::vector<bool> strokes = strokesReadAsMarks(signs);
    auto stroke = strokes.begin();
    for (Word& word : words) {
        bool mended = false;
        for (Sign& sign : word.signs) {
            if (*stroke++) {
                sign.text = QStringLiteral("一");
                mended = true;
            }
        }
        if (mended)
            word.text = textOf(word.signs);
    }
}

// Bright specks of the picture at the ends of a line of ideographs are read as small signs of
// their own: a word without an ideograph, much lower than the line's own characters, or
// punctuation where no line of ideographs begins or ends. Letters and digits as tall as capitals
// are the line's, as in "7点45分" or "A座".
std::vector<Word> withoutSceneryAtEnds(std::vector<Word> words)
{
    constexpr double kLeastHeight = 2.0 / 3;  // of the ideographs'
    std::vector<int> heights;
    for (const Word& word : words) {
        if (holdsIdeograph(word.text))
            heights.push_back(word.box.height());
    }
    if (heights.empty())
        return words;
    std::ranges::nth_element(heights, heights.begin() + std::ssize(heights) / 2);
    const double least = kLeastHeight * heights[heights.size() / 2];
    const auto isSpeck = [&](const Word& word) {
        return !holdsIdeograph(word.text) && word.box.height() < least;
    };
    // The full stop of a line of ideographs is a small ring just after its last character, low
    // or in the middle of its height as faces place it, which Tesseract often reads as a word of
    // its own with a box of the ring's size.
    const auto isFullStop = [&](const Word& word, const Word& before) {
        const int gap = word.box.left() - before.box.right();
        return word.text == QStringLiteral("。") && holdsIdeograph(before.text) && gap <= least / 2
               && word.box.top() >= before.box.top()
               && word.box.bottom() <= before.box.bottom() + least / 4;
    };
    // A question or exclamation mark after the last character is as tall as half of it or more,
    // and stands in the middle of a full-width cell, further from the character than a ring.
    const auto isEndMark = [&](const Word& word, const Word& before) {
        static const QString marks = QStringLiteral("?!？！");
        const int gap = word.box.left() - before.box.right();
        return word.text.size() == 1 && marks.contains(word.text) && holdsIdeograph(before.text)
               && gap <= least && 4 * word.box.height() >= 3 * least
               && word.box.top() >= before.box.top() - least / 4
               && word.box.bottom() <= before.box.bottom() + least / 4;
    };
    const auto firstKept = std::ranges::find_if_not(words, isSpeck);
    words.erase(words.begin(), firstKept);
    // A word with an ideograph is kept, so a speck at the end always has a word before it.
    while (isSpeck(words.back()) && !isFullStop(words.back(), words[words.size() - 2])
           && !isEndMark(words.back(), words[words.size() - 2]))
        words.pop_back();

    static const QString neverFirst = QStringLiteral("，。、：；！？）》」』”’.,:;!?)]}'\"");
    static const QString neverLast = QStringLiteral("（《「『“‘([{");
    while (!words.empty()) {
        QString& first = words.front().text;
        while (!first.isEmpty() && neverFirst.contains(first.front()))
            first.remove(0, 1);
        QString& last = words.back().text;
        while (!last.isEmpty() && neverLast.contains(last.back()))
            last.chop(1);
        if (!first.isEmpty() && !last.isEmpty())
            break;
        std::erase_if(words, [](const Word& word) { return word.text.isEmpty(); });
    }
    return words;
}

}  // namespace

// Tesseract joins the word "I" to the next one, as "I am" into "lam", even where the gap between
// them is as wide as a space.
QString textOf(const std::vector<Sign>& signs)
{
    constexpr double kLeastSpace = 0.4;  // of the letter's height
    QString word;
    for (const Sign& sign : signs)
        word += sign.text;
    if (signs.size() < 2 || signs.front().text.size() != 1
        || !QStringLiteral("Il|").contains(signs.front().text.front()))
        return word;
    const QRect first = signs[0].box;
    if (signs[1].box.left() - first.right() >= kLeastSpace * first.height())
        word.insert(1, ' ');
    return word;
}

std::size_t signCount(const std::vector<Word>& words)
{
    return std::accumulate(
        words.begin(), words.end(), std::size_t{0},
        [](std::size_t sum, const Word& word) { return sum + word.signs.size(); });
}

// Tesseract's confidence in a line is often none for a line of ideographs that it reads rightly,
// where that in its words, sign by sign, is high. In a line of letters, a word of stray signs
// means scenery; but once such words or specks have been left out of a line of several words, it
// is judged by the words that are left, as Tesseract's confidence counts what was left out. A lone
// word left over a busy picture is as likely scenery itself.
void fill(RecognizedLine& line, const std::vector<Word>& words, bool leftSignsOut)
{
    // Words of East Asian scripts follow each other without spaces.
    // So does the dash pair of a line of ideographs.
    constexpr char16_t kFirstEastAsian = 0x2E80;
    const bool isEastAsian =
        std::ranges::any_of(words, [](const Word& word) { return holdsIdeograph(word.text); });
    const auto isWide = [&](QChar c) {
        return c >= kFirstEastAsian || (isEastAsian && c == QChar(u'—'));
    };
    float weightedConfidence = 0;
    for (const Word& word : words) {
        QString& text = line.text;
        if (!text.isEmpty() && !word.text.isEmpty()
            && (!isWide(text.back()) || !isWide(word.text.front())))
            text += ' ';
        text += word.text;
        weightedConfidence += word.confidence * float(word.text.size());
        line.wordHeights.push_back(word.box.height());
    }
    if (leftSignsOut || holdsIdeograph(line.text))
        line.confidence = std::max(line.confidence, weightedConfidence / float(line.text.size()));
}

// The words of a line of letters or ideographs, with what the picture added to them left out
// and what it hid mended.
std::vector<Word> wordsOfTheSubtitle(std::vector<Word> words, const ReadLine& line,
                                     const Reader& reader)
{
    const QImage& pixels = line.page.pixels;
    if (reader.isEnglish) {
        mendStrokesBeginningAWord(words, pixels, reader.isWord);
        mendWordsOfStrokes(words, pixels, reader.isWord);
        mendCapitalsIReadAsOtherStems(words, pixels, reader.isWord);
    }
    if (reader.script == Script::Letters) {
        const int ascent = line.baseline - line.box.top();
        mendStemsReadAsQuotes(words, line.baseline, ascent, reader.isWord);
        words = withoutSpecksReadAsMarks(std::move(words), pixels, line.box, line.baseline,
                                         reader.isWord);
        words =
            splitAtHiddenSpaces(std::move(words), pixels, line.box, line.baseline, reader.isWord);
        if (reader.isEnglish)
            words = withoutSpecksTouchingLetters(std::move(words), line.page, reader.isWord);
        words = withoutSpecksReadAsLetters(std::move(words), line.page, reader.isWord,
                                           reader.isEnglish);
    }
    words = withoutStrayWords(std::move(words));
    if (reader.script == Script::Ideographs) {
        mendStrokesReadAsMarks(words);
        mendDashes(words, pixels);
    }
    words = withoutSceneryAtEnds(std::move(words));
    if (reader.script == Script::Letters) {
        words = withoutSpecksReadAsSecondStops(withMarksJoinedToTheirWords(std::move(words)));
        words = withoutSpecksReadAsFullStops(std::move(words), line.page, line.box, line.baseline);
    }
    if (reader.isEnglish) {
        mendAccentsOverVowels(words, line.page);
        mendCapitalIByHeight(words, pixels, reader.isWord);
        mendCapitalIByStem(words, pixels, line.baseline, reader.isWord);
    }
    if (reader.script == Script::Letters)
        mendSmallLettersReadAsCapitals(words, pixels, reader.isWord);
    return words;
}

}  // namespace vl
