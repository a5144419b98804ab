#include "ocr_bridge/letter_specks.h"

#include "ocr_bridge/stems.h"

#include <QRegularExpression>

#include <bit>
#include <optional>
#include <ranges>

namespace vl {
namespace {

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

// Whether the word left once the signs marked in `specks` are dropped closes up around a gap as
// wide as a space, where they stood between two of its letters: they took up a letter's room, and
// were one. A thin v that the page drew as loose ink, dropped from "lvan", leaves "lan" with a
// hole in it. Where the word parts there, the gap is the space between two words.
bool closesUpAroundAGap(const std::vector<Sign>& signs, const std::vector<Word>& parts)
{
    for (const Word& part : parts) {
        for (std::size_t at = 1; at < part.signs.size(); ++at) {
            const QRect& left = part.signs[at - 1].box;
            const QRect& right = part.signs[at].box;
            const auto before = std::ranges::find(signs, left, &Sign::box);
            if (before == signs.end() || before + 1 == signs.end() || before[1].box == right)
                continue;
            if (right.left() - left.right()
                >= stems::kLeastSpace * std::max(left.height(), right.height()))
                return true;
        }
    }
    return false;
}

bool isLetter(const Sign& sign)
{
    return sign.text.size() == 1 && sign.text.front().isLetter();
}

// The marks that follow a letter of a word: an apostrophe or a closing quote, the comma or stop
// that ends the word, and a hyphen within it. A bar at the end of a word, a semicolon or any other
// sign run into it is far more often a piece of the picture glued to it, as the sparks of
// fireworks after "lands" read as ";", and is judged by the whole line, as a mark on its own is.
bool isMarkAfterALetter(const std::vector<Sign>& signs, std::size_t index)
{
    const Sign& sign = signs[index];
    if (index == 0 || !isLetter(signs[index - 1]) || sign.text.size() != 1)
        return false;
    const QChar mark = sign.text.front();
    if (mark.category() == QChar::Punctuation_Dash)
        return index + 1 < signs.size() && isLetter(signs[index + 1]);
    return QStringLiteral("'’\"”.,").contains(mark);
}

constexpr int kInk = 128;  // darker is ink

struct InkInBox {
    int all = 0;
    int loose = 0;  // of the page's loose shapes
};

InkInBox inkIn(const QRect& box, const InkPage& page)
{
    const QRect within = box.intersected(page.pixels.rect());
    // Over a busy picture a page holds hundreds of loose shapes, and a sign's box meets few.
    std::vector<QRect> near;
    std::ranges::copy_if(page.loose, std::back_inserter(near),
                         [&](const QRect& loose) { return loose.intersects(within); });
    InkInBox ink;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const uchar* row = page.pixels.constScanLine(y);
        for (int x = within.left(); x <= within.right(); ++x) {
            if (row[x] >= kInk)
                continue;
            ++ink.all;
            ink.loose +=
                std::ranges::any_of(near, [&](const QRect& loose) { return loose.contains(x, y); });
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

bool beginsInACapital(const QString& text)
{
    const auto letter = std::ranges::find_if(text, [](QChar sign) { return sign.isLetter(); });
    return letter != text.end() && letter->isUpper();
}

}  // namespace

Word wordOf(std::vector<Sign> signs, float confidence)
{
    QRect box;
    for (const Sign& sign : signs)
        box |= sign.box;
    QString text = textOf(signs);
    return {std::move(text), box, confidence, std::move(signs)};
}

bool isKnown(const std::vector<Sign>& signs, const IsWord& isWord)
{
    return isWord(lettersOf(signs).replace(QChar(u'’'), '\''));
}

std::vector<Word> withoutSpecksReadAsMarks(std::vector<Word> words, const QImage& pixels,
                                           const QRect& line, const QRect& letters, int baseline,
                                           const IsWord& isWord)
{
    std::vector<Word> kept;
    for (Word& word : words) {
        std::vector<bool> specks = specksReadAsMarks(word.signs, pixels, line, baseline);
        if (letters != line && std::ranges::find(specks, true) != specks.end()) {
            const std::vector<bool> ofLetters =
                specksReadAsMarks(word.signs, pixels, letters, baseline);
            for (std::size_t index = 1; index < specks.size(); ++index) {
                if (isMarkAfterALetter(word.signs, index))
                    specks[index] = ofLetters[index];
            }
        }
        if (std::ranges::find(specks, true) == specks.end())
            kept.push_back(std::move(word));
        else
            std::ranges::move(withoutSpecks(std::move(word), specks, isWord),
                              std::back_inserter(kept));
    }
    return kept;
}

void mendStemsReadAsQuotes(std::vector<Word>& words, int baseline, int ascent, const IsWord& isWord)
{
    constexpr double kBaselineSlack = 0.15;  // of the height from the baseline to the line's top
    static const QString quotes = QStringLiteral("'’‘`");
    // Where the thin stem of an i is lost under its dot, as in small print of a light face, the dot
    // alone is read as a quote: a mark as high as it is wide, where an apostrophe hangs longer.
    const auto isStemOrDot = [&](const QRect& box) {
        return box.bottom() >= baseline - kBaselineSlack * ascent || box.height() <= box.width();
    };
    for (Word& word : words) {
        std::vector<Sign> signs = word.signs;
        bool changed = false;
        for (std::size_t index = 1; index + 1 < signs.size(); ++index) {
            Sign& sign = signs[index];
            if (sign.text.size() == 1 && quotes.contains(sign.text.front())
                && isLetter(signs[index - 1]) && isLetter(signs[index + 1])
                && isStemOrDot(sign.box)) {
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
            if (allKnown && !closesUpAroundAGap(signs, parts)) {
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
            || !isLetter(*(quote - 1)) || !isLetter(*(quote + 1))) {
            kept.push_back(std::move(word));
            continue;
        }
        std::vector<Sign> before(signs.begin(), quote);
        std::vector<Sign> after(quote + 1, signs.end());
        const QString whole = lettersOf(signs).replace(QChar(u'’'), '\'');
        const QString last = lettersOf(after);
        // No word goes on after an apostrophe with a capital: the I of a word, read as l, that
        // began there ("from'lowa"). Where the speck touched the letters it is not loose.
        const bool beginsWithAnI =
            last.startsWith('l') && !isWord(last) && isWord('I' + last.sliced(1));
        if (last.size() < kLeastLettersAfterQuote || isWord(whole) || !isWord(lettersOf(before))
            || !(beginsWithAnI || (isLoose(*quote) && isWord(last)))) {
            kept.push_back(std::move(word));
            continue;
        }
        kept.push_back(wordOf(std::move(before), word.confidence));
        kept.push_back(wordOf(std::move(after), word.confidence));
    }
    return kept;
}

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

}  // namespace vl
