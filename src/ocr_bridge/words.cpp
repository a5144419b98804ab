#include "ocr_bridge/words.h"

#include "ocr_bridge/accents.h"
#include "ocr_bridge/arches.h"
#include "ocr_bridge/capital_i.h"
#include "ocr_bridge/cells.h"
#include "ocr_bridge/dashes.h"
#include "ocr_bridge/doubled_ls.h"
#include "ocr_bridge/letter_specks.h"
#include "ocr_bridge/line_ends.h"
#include "ocr_bridge/lost_tails.h"
#include "ocr_bridge/raised_stops.h"
#include "ocr_bridge/shapes.h"
#include "ocr_bridge/small_i.h"
#include "ocr_bridge/small_letters.h"
#include "ocr_bridge/stems.h"
#include "ocr_bridge/stroke_spaces.h"
#include "ocr_bridge/word_gaps.h"
#include "vl_core/cjk.h"

#include <numeric>
#include <ranges>

namespace vl {
namespace {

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
    const int farthest = kFarthestGap * ink::medianOf(heights);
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

// Tesseract reads the first or the last of the points of "……" as a full stop of its own beside
// the rest, ".……" or "…….": in a line of ideographs, a stop beside an ellipsis is one of its
// points.
void mendPointsReadAsStops(std::vector<Word>& words)
{
    const std::vector<Sign*> signs = everySign(words);
    std::vector<Sign*> points;
    for (std::size_t at = 0; at < signs.size(); ++at) {
        const bool besideEllipsis =
            (at > 0 && signs[at - 1]->text.endsWith(u'…'))
            || (at + 1 < signs.size() && signs[at + 1]->text.startsWith(u'…'));
        if (signs[at]->text == u'.' && besideEllipsis)
            points.push_back(signs[at]);
    }
    if (points.empty())
        return;
    for (Sign* point : points)
        point->text.clear();
    dropClearedSigns(words);
}

// Tesseract reads the exclamation mark that ends a line of ideographs as a 1 at times, in brush
// and Ming faces most, and before the quote that closes the line it may read the two as that one
// sign ("快跑1"). The ink about the sign tells it: a stroke over a point in columns of their own,
// where a 1 is one stroke, and the quote's two small marks high beyond them.
void mendExclamationMarksReadAsOne(std::vector<Word>& words, const QImage& pixels,
                                   const QRect& lineBox)
{
    static const QString kReadAs = QStringLiteral("1lI|");
    const std::vector<Sign*> signs = everySign(words);
    std::size_t last = signs.size();
    while (last > 0 && signs[last - 1]->text.size() == 1
           && isClosingQuote(signs[last - 1]->text.front()))
        --last;
    if (last < 2)
        return;
    Sign& sign = *signs[last - 1];
    if (sign.text.size() != 1 || !kReadAs.contains(sign.text.front())
        || !holdsIdeograph(signs[last - 2]->text))
        return;
    const QRect columns(sign.box.left() - 1, lineBox.top(), sign.box.width() + 2, lineBox.height());
    std::vector<QRect> blots = blotsIn(pixels, columns);
    std::ranges::sort(blots, {}, &QRect::left);
    if (blots.size() < 2 || blots[0].left() <= columns.left())
        return;
    const QRect& stem = blots[0].top() <= blots[1].top() ? blots[0] : blots[1];
    const QRect& point = blots[0].top() <= blots[1].top() ? blots[1] : blots[0];
    const bool isMark = stem.bottom() < point.top() && 2 * point.height() <= stem.height()
                        && 2 * stem.width() <= stem.height()
                        && 2 * stem.height() >= lineBox.height() && point.left() <= stem.right()
                        && stem.left() <= point.right();
    const auto isOfTheQuote = [&](const QRect& blot) {
        return blot.left() > std::max(stem.right(), point.right())
               && 2 * blot.bottom() < 2 * lineBox.center().y();
    };
    if (!isMark || !std::all_of(blots.begin() + 2, blots.end(), isOfTheQuote))
        return;
    const bool takesTheQuote = blots.size() > 2 && last == signs.size();
    sign.text = takesTheQuote ? QStringLiteral("!”") : QStringLiteral("!");
    for (Word& word : words)
        word.text = textOf(word.signs);
}

// Tesseract sets a Latin word or a number among ideographs apart as a word of its own, whether
// the picture shows a space beside it or not ("你的WiFi密码", "用 Wi-Fi 上网"). Its boxes of
// ideographs are rough, and the box of a letter may reach on over the characters after it; only
// where a letter starts is told well. The letter at the Latin word's end next to the ideograph,
// that starts at `letter`, is the run of inked columns there, and the gap between it and the ink on
// the ideograph's side (`toTheRight`) is the space the picture shows. Two characters set close lie
// less than a quarter of the line's height apart, and a space of a CJK face sets them two fifths of
// it apart or more.
bool showsSpace(const ReadLine& read, int letter, bool toTheRight)
{
    constexpr double kLeastSpace = 0.3;  // of the line's height
    constexpr int kDark = 128;
    constexpr int kSpeck = 1;  // dark pixels of a column in the gap, of a speck the picture left
    const QImage& pixels = read.page.pixels;
    const QRect rows = read.box.intersected(pixels.rect());
    if (rows.isEmpty())
        return true;
    const auto inkIn = [&](int x) {
        int dark = 0;
        if (x >= rows.left() && x <= rows.right()) {
            for (int y = rows.top(); y <= rows.bottom(); ++y)
                dark += pixels.constScanLine(y)[x] < kDark ? 1 : 0;
        }
        return dark;
    };
    const auto holdsInk = [&](int x) { return inkIn(x) > 0; };
    int x = std::max(letter, rows.left());
    while (x <= rows.right() && !holdsInk(x))
        ++x;
    if (x > rows.right())
        return true;
    const int step = toTheRight ? 1 : -1;
    while (holdsInk(x + step))
        x += step;
    int gap = 0;
    for (x += step; x >= rows.left() && x <= rows.right() && inkIn(x) <= kSpeck; x += step)
        ++gap;
    return gap >= kLeastSpace * rows.height();
}

}  // namespace

std::vector<Sign*> everySign(std::vector<Word>& words)
{
    std::vector<Sign*> signs;
    for (Word& word : words) {
        for (Sign& sign : word.signs)
            signs.push_back(&sign);
    }
    return signs;
}

// Tesseract joins the word "I" to the next one, as "I am" into "lam", even where the gap between
// them is as wide as a space. An apostrophe after it is the word's own, however far off: a
// monospaced face sets the I and the apostrophe of "I'd" each in the middle of a cell as wide as
// an m.
QString textOf(const std::vector<Sign>& signs)
{
    constexpr double kLeastSpace = 0.4;  // of the letter's height
    QString word;
    for (const Sign& sign : signs)
        word += sign.text;
    if (signs.size() < 2 || signs.front().text.size() != 1
        || !QStringLiteral("Il|").contains(signs.front().text.front())
        || signs[1].text.startsWith('\'') || signs[1].text.startsWith(QChar(u'’')))
        return word;
    const QRect first = signs[0].box;
    if (signs[1].box.left() - first.right() >= kLeastSpace * first.height())
        word.insert(1, ' ');
    return word;
}

void dropClearedSigns(std::vector<Word>& words)
{
    for (Word& word : words) {
        std::erase_if(word.signs, [](const Sign& sign) { return sign.text.isEmpty(); });
        word.text = textOf(word.signs);
    }
    std::erase_if(words, [](const Word& word) { return word.signs.empty(); });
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
void fill(RecognizedLine& line, const std::vector<Word>& words, bool leftSignsOut,
          const ReadLine& read)
{
    // Words of East Asian scripts follow each other without spaces.
    // So do the dash pair and the quotation marks of a line of ideographs, which fill a
    // character's cell there.
    constexpr char16_t kFirstEastAsian = 0x2E80;
    const bool isEastAsian =
        std::ranges::any_of(words, [](const Word& word) { return holdsIdeograph(word.text); });
    const auto isWide = [&](QChar c) {
        return c >= kFirstEastAsian
               || (isEastAsian && (c == QChar(u'—') || isOpeningQuote(c) || isClosingQuote(c)));
    };
    const auto isLatin = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
    const auto isSetClose = [&](QChar before, QChar after, const Word& latin, bool latinFirst) {
        if ((!isIdeograph(before.unicode()) || !isLatin(after))
            && (!isLatin(before) || !isIdeograph(after.unicode())))
            return false;
        // A lone small letter among ideographs is more often a speck of the picture, which the
        // reading leaves out by the spaces that set it apart.
        if (latin.text.size() == 1 && latin.text[0].isLower())
            return false;
        const QRect letter = latin.signs.empty() ? latin.box
                             : latinFirst        ? latin.signs.back().box
                                                 : latin.signs.front().box;
        return !showsSpace(read, letter.left(), latinFirst);
    };
    float weightedConfidence = 0;
    // The line lies where its words do: Tesseract's box of it takes in the scenery left out.
    QRect kept;
    const Word* last = nullptr;
    for (const Word& word : words) {
        QString& text = line.text;
        if (!text.isEmpty() && !word.text.isEmpty()
            && (!isWide(text.back()) || !isWide(word.text.front()))
            && !isSetClose(text.back(), word.text.front(), isLatin(text.back()) ? *last : word,
                           isLatin(text.back())))
            text += ' ';
        if (!word.text.isEmpty()) {
            kept |= word.box;
            last = &word;
        }
        text += word.text;
        weightedConfidence += word.confidence * float(word.text.size());
        line.wordHeights.push_back(word.box.height());
    }
    if (!kept.isEmpty()) {
        line.left = kept.left();
        line.width = kept.width();
    }
    if (leftSignsOut || holdsIdeograph(line.text))
        line.confidence = std::max(line.confidence, weightedConfidence / float(line.text.size()));
}

namespace {

// The line from the tops of its capitals, digits and tall letters down to its baseline. A bright
// shape of the picture that touches the letters, outlined as they are, is taken into the line,
// and the line's box then reaches far above them; measured against that height, an apostrophe
// hangs too low for one, a space is narrower than a space and a speck is as small as a mark.
// A box a little above its letters, where a quote or an accent reaches, stays as it is.
QRect lineOfItsLetters(const std::vector<Word>& words, const QRect& line, int baseline)
{
    static const QString kTallSmallLetters = QStringLiteral("bdfhklt");
    constexpr double kStretched = 1.5;  // of the letters' height above the baseline
    std::vector<int> tops;
    for (const Word& word : words) {
        for (const Sign& sign : word.signs) {
            const QChar c = sign.text.size() == 1 ? sign.text.front() : QChar();
            if (c.unicode() < 0x80 && (c.isUpper() || c.isDigit() || kTallSmallLetters.contains(c))
                && sign.box.bottom() >= line.top() && sign.box.top() < baseline)
                tops.push_back(sign.box.top());
        }
    }
    if (tops.empty())
        return line;
    const int top = ink::medianOf(tops);
    return baseline - line.top() > kStretched * (baseline - top)
               ? line.adjusted(0, top - line.top(), 0, 0)
               : line;
}

// The bright shape that stretched a line's box, read as a sign or two of its own at one end of
// the line ("@ It's the twins' party.", "It's Ian. Oo"): each of its signs rises far above the
// letters, where no sign of the line reaches but for an accent or a quote. A word that the shape
// joined ("@It's") holds the line's letters too, and stays.
std::vector<Word> withoutShapesRisingAboveTheLetters(std::vector<Word> words, const QRect& letters,
                                                     int baseline)
{
    constexpr double kHighestRise = 0.5;  // above the letters, of their height over the baseline
    const int highest = letters.top() - int(kHighestRise * (baseline - letters.top()));
    const auto rises = [&](const Word& word) {
        return !word.signs.empty() && std::ranges::all_of(word.signs, [&](const Sign& sign) {
            return sign.box.top() < highest;
        });
    };
    while (words.size() > 1 && rises(words.front()))
        words.erase(words.begin());
    while (words.size() > 1 && rises(words.back()))
        words.pop_back();
    return words;
}

}  // namespace

bool leavesSentenceOpen(const QString& text)
{
    static const QString openEnds = QStringLiteral(",;-–—");
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && (trimmed.back().isLetter() || openEnds.contains(trimmed.back()));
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
    const std::optional<double> pitch =
        reader.script == Script::Letters ? pitchOfCells(words) : std::nullopt;
    if (pitch)
        words = joinedInCells(std::move(words), *pitch);
    // A line of letters is measured by its letters, not by a shape of the picture that joins it.
    const QRect letters = reader.script == Script::Letters
                              ? lineOfItsLetters(words, line.box, line.baseline)
                              : line.box;
    if (reader.script == Script::Letters) {
        if (letters != line.box)
            words = withoutShapesRisingAboveTheLetters(std::move(words), letters, line.baseline);
        const int ascent = line.baseline - letters.top();
        mendStemsReadAsQuotes(words, line.baseline, ascent, reader.isWord);
        // Faces made for machines to read set every sign in a cell of one width; the short, thick
        // hyphen of a bold proportional face is as square as their raised stop.
        if (pitch)
            words = withRaisedStopsRead(std::move(words), pixels, letters, line.baseline);
        words = withoutSpecksReadAsMarks(std::move(words), pixels, line.box, letters, line.baseline,
                                         reader.isWord);
        words =
            splitAtHiddenSpaces(std::move(words), pixels, letters, line.baseline, reader.isWord);
        words = splitAtWordGaps(std::move(words), pixels, letters, line.baseline, reader.isWord);
        if (reader.isEnglish) {
            words = withSpacesBesideStrokes(std::move(words), pixels, letters, line.baseline,
                                            reader.isWord);
            words = withoutSpecksTouchingLetters(std::move(words), line.page, reader.isWord);
        }
        if (pitch)
            words = joinedInCells(std::move(words), *pitch);
        words = withoutSpecksReadAsLetters(std::move(words), line.page, reader.isWord,
                                           reader.isEnglish);
    }
    words = withoutStrayWords(std::move(words));
    if (reader.script == Script::Ideographs) {
        mendStrokesReadAsMarks(words);
        mendPointsReadAsStops(words);
        mendDashes(words, pixels);
        mendExclamationMarksReadAsOne(words, pixels, line.box);
    }
    words = withoutSceneryAtEnds(std::move(words), line.page, line.box);
    if (reader.script == Script::Letters) {
        words = withoutSpecksReadAsSecondStops(withMarksJoinedToTheirWords(std::move(words)));
        words = withoutSpecksReadAsFullStops(std::move(words), line.page, letters, line.baseline);
    }
    if (reader.isEnglish) {
        mendAccentsOverVowels(words, line.page);
        mendCapitalIByHeight(words, pixels, reader.isWord);
        mendCapitalIByStem(words, pixels, line.baseline, reader.isWord);
        mendCapitalIByCapitals(words, pixels, line.baseline, reader.isWord);
        mendCapitalIReadAsSmallI(words, pixels, line.beginsSentence, reader.isWord);
        mendTailsLostFromY(words, reader.isWord);
    }
    if (reader.script == Script::Letters) {
        mendSmallLettersReadAsCapitals(words, pixels, reader.isWord);
        if (reader.isEnglish) {
            mendSmallStemLettersReadAsCapitals(
                words, pixels, line.beginsSentence && !line.continuesSentence, reader.isWord);
            mendCapitalLsAfterSmallLetters(words, pixels, reader.isWord);
            mendSmallIsReadAsCapitals(words, pixels, line.beginsSentence && !line.continuesSentence,
                                      reader.isWord);
            mendNsReadAsMs(words, pixels, reader.isWord);
            // A word's first stroke was judged before its l's were: "T'lll" reads "I'll" only
            // once it reads "T'll".
            for (const std::size_t at : mendLsOfPictureBetweenStems(words, pixels, reader.isWord)) {
                std::vector<Word> word{words[at]};
                mendCapitalsIReadAsOtherStems(word, pixels, reader.isWord);
                words[at] = std::move(word.front());
            }
        }
        words = joinedAfterSpacedStrokes(std::move(words), pixels, letters, line.baseline);
    }
    return words;
}

}  // namespace vl
