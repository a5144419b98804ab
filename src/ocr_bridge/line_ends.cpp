#include "ocr_bridge/line_ends.h"

#include "ocr_bridge/shapes.h"
#include "ocr_bridge/stems.h"
#include "ocr_bridge/stop_rings.h"
#include "vl_core/cjk.h"

#include <algorithm>
#include <ranges>

namespace vl {
namespace {

// The marks as small as a full stop that Tesseract reads its ring as.
bool isSmallMark(const QString& text)
{
    static const QString kMarks = QStringLiteral("、，,.-·oO0°?？");
    return text.size() == 1 && kMarks.contains(text.front());
}

// Whether `text` is the ellipsis of a line of ideographs, "…" or "……".
bool isEllipsis(const QString& text)
{
    return !text.isEmpty() && text.size() <= 2
           && std::ranges::all_of(text, [](QChar c) { return c == QChar(u'…'); });
}

// How many quotation marks `text` ends with, where its last closes a quotation. Tesseract reads
// the closing quote after a stop as a pair of quotes at times ("。“”"), whose first can open none.
qsizetype quotesAtTheEnd(const QString& text)
{
    if (text.isEmpty() || !isClosingQuote(text.back()))
        return 0;
    qsizetype count = 0;
    while (count < text.size()
           && (isClosingQuote(text[text.size() - 1 - count])
               || isOpeningQuote(text[text.size() - 1 - count])))
        ++count;
    return count;
}

// Whether the words before `end` leave a quotation open.
bool opensAQuote(const std::vector<Word>& words, std::size_t end)
{
    int open = 0;
    for (std::size_t at = 0; at < end; ++at) {
        for (QChar c : words[at].text)
            open += isOpeningQuote(c) ? 1 : isClosingQuote(c) ? -1 : 0;
    }
    return open > 0;
}

// The rows from the top of the highest ink to the bottom of the lowest.
struct InkRows {
    int top = 0;
    int bottom = -1;
    int height() const { return bottom - top + 1; }
    bool isEmpty() const { return bottom < top; }
};

// The rows that the ink of the words holding ideographs spans on `pixels`, within `lineBox`.
InkRows inkRowsOf(const QImage& pixels, const std::vector<Word>& words, const QRect& lineBox)
{
    InkRows rows{.top = pixels.height(), .bottom = -1};
    for (const Word& word : words) {
        if (!holdsIdeograph(word.text))
            continue;
        const QRect box = word.box.intersected(lineBox).intersected(pixels.rect());
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const uchar* row = pixels.constScanLine(y);
            if (std::any_of(row + box.left(), row + box.right() + 1,
                            [](uchar level) { return level < stems::kSeen; })) {
                rows.top = std::min(rows.top, y);
                rows.bottom = std::max(rows.bottom, y);
            }
        }
    }
    return rows;
}

}  // namespace

bool holdsIdeograph(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) { return isIdeograph(c.unicode()); });
}

bool isOpeningQuote(QChar c)
{
    return c == QChar(u'“') || c == QChar(u'‘');
}

bool isClosingQuote(QChar c)
{
    return c == QChar(u'”') || c == QChar(u'’');
}

std::vector<Word> withoutSceneryAtEnds(std::vector<Word> words, const InkPage& page,
                                       const QRect& lineBox)
{
    constexpr double kLeastHeight = 2.0 / 3;  // of the ideographs'
    std::vector<int> heights;
    for (const Word& word : words) {
        if (holdsIdeograph(word.text))
            heights.push_back(word.box.height());
    }
    if (heights.empty())
        return words;
    const double least = kLeastHeight * ink::medianOf(heights);
    // Tesseract boxes an ideograph roughly, often far taller than it is: beside two or three
    // characters, a Latin word written at the line's end ("今天下载了App", "我叫 Tom Smith") came
    // out lower than the line's characters and was left out. A word of several letters is judged
    // by the line's height as well, as specks of scenery seldom make one.
    const double leastOfAWord = kLeastHeight * std::min(ink::medianOf(heights), lineBox.height());
    const auto isLatinWord = [](const QString& text) {
        return text.size() >= 2 && std::ranges::all_of(text, [](QChar c) {
                   return c.unicode() < 0x80 && c.isLetterOrNumber();
               });
    };
    // The rows the characters' ink spans, which Tesseract's rough boxes of them overstate.
    const InkRows inked = inkRowsOf(page.pixels, words, lineBox);
    const int character =
        inked.isEmpty() ? ink::medianOf(heights) : std::min(ink::medianOf(heights), inked.height());
    // So a capital or a digit at an end of the line ("A区的停车场满了", "5点半在门口等我") is
    // judged by those rows too: a face sets it half as tall as its characters' ink or more, within
    // the rows of that ink. A lone small letter is more often a speck of the picture.
    constexpr double kLeastLetterHeight = 0.5;  // of the characters' ink
    const auto isLetterOrDigitOfTheLine = [&](const Word& word) {
        const QRect& box = word.box;
        const QString& text = word.text;
        const bool isLatin = std::ranges::all_of(
            text, [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
        return !inked.isEmpty() && isLatin && (text.size() >= 2 || !text.front().isLower())
               && box.height() >= kLeastLetterHeight * inked.height()
               && box.top() >= inked.top - inked.height() / 8
               && box.bottom() <= inked.bottom + inked.height() / 8;
    };
    const auto isSpeck = [&](const Word& word) {
        return !holdsIdeograph(word.text)
               && word.box.height() < (isLatinWord(word.text) ? leastOfAWord : least)
               && !isLetterOrDigitOfTheLine(word);
    };
    // The full stop of a line of ideographs is a small ring just after its last character, low
    // or in the middle of its height as faces place it, which Tesseract often reads as a word of
    // its own with a box of the ring's size. A brush face, or one for traditional print, sets it
    // in the middle of its full-width cell, farther off, where a speck of the picture is read as
    // one too: there it is the ring that the page's ink took for the line's stop, or a ring that
    // the page draws whole.
    const auto isTheRing = [&](const Word& word) {
        return (page.stopOfIdeographs && word.box.intersects(*page.stopOfIdeographs))
               || isRingOnPage(page.pixels, word.box);
    };
    const auto liesWhereAStopDoes = [&](const Word& word, const Word& before, double farthest) {
        return holdsIdeograph(before.text) && word.box.left() - before.box.right() <= farthest
               && word.box.top() >= before.box.top()
               && word.box.bottom() <= before.box.bottom() + least / 4;
    };
    const auto isStopReadSo = [&](const Word& word, const Word& before) {
        return word.text == QStringLiteral("。") && liesWhereAStopDoes(word, before, least / 2);
    };
    const auto isStopByItsRing = [&](const Word& word, const Word& before) {
        return (word.text == QStringLiteral("。") || isSmallMark(word.text)) && isTheRing(word)
               && liesWhereAStopDoes(word, before, least);
    };
    const auto isFullStop = [&](const Word& word, const Word& before) {
        return isStopReadSo(word, before) || isStopByItsRing(word, before);
    };
    // A question or exclamation mark after the last character is as tall as half of it or more,
    // and stands in the middle of a full-width cell, further from the character than a ring.
    const auto isEndMark = [&](const Word& word, const Word& before) {
        static const QString marks = QStringLiteral("?!？！");
        const int gap = word.box.left() - before.box.right();
        return word.text.size() == 1 && marks.contains(word.text) && holdsIdeograph(before.text)
               && gap <= least && 2 * word.box.height() >= character
               && word.box.top() >= before.box.top() - least / 4
               && word.box.bottom() <= before.box.bottom() + least / 4;
    };
    // A comma ends the first of two lines, and a colon a line that a quotation or a list follows
    // ("他只说了一句话："). Each is smaller than a speck may be: a comma is a stroke a sixth to a
    // third of a character high, taller than wide, reaching below the line's middle. Where it
    // stands in its cell differs by face: a Ming face sets it low just after the character, a hei
    // or a brush face low in the middle of its full-width cell, as far from a narrow character (了)
    // as most of a character's width, and a face for traditional print in the very middle, its
    // head above the line's middle. A colon is two points one over the other about the middle of a
    // full-width cell, and seldom does the picture's grain make a pair of blots so.
    const auto isPauseMark = [&](const Word& word, const Word& before) {
        static const QString commas = QStringLiteral("，,");
        static const QString colons = QStringLiteral("：:");
        const QRect& box = word.box;
        if (word.text.size() != 1 || !holdsIdeograph(before.text) || inked.isEmpty())
            return false;
        const int gap = box.left() - before.box.right();
        const bool inCell = box.top() >= inked.top - inked.height() / 8
                            && box.bottom() <= inked.bottom + inked.height() / 4;
        const std::vector<QRect> blots = blotsIn(page.pixels, box);
        if (commas.contains(word.text.front()))
            return inCell && gap <= character && 2 * box.bottom() > inked.top + inked.bottom
                   && 6 * box.height() >= inked.height() && box.height() > box.width()
                   && blots.size() == 1;
        const auto isStacked = [&] {
            return blots.size() == 2
                   && (blots[0].bottom() < blots[1].top() || blots[1].bottom() < blots[0].top())
                   && std::abs(blots[0].center().x() - blots[1].center().x()) * 2
                          <= std::max(blots[0].width(), blots[1].width());
        };
        const int middle = box.center().y();
        return colons.contains(word.text.front()) && inCell && gap <= least
               && 2 * std::abs(2 * middle - inked.top - inked.bottom) <= inked.height()
               && 4 * box.height() >= inked.height() && isStacked();
    };
    const auto endsTheLine = [&](const Word& word, const Word& before) {
        return isFullStop(word, before) || isEndMark(word, before) || isPauseMark(word, before);
    };
    // A quotation that the line opens may close at its end, after its last character or after the
    // stop or mark that ends it ("他说：“我不去。”"). The closing quote stands high within a
    // character's width of it. Tesseract reads it as a word of its own, or as one with the stop,
    // whose signs it then boxes no better than at random: such a word is judged as a whole, as it
    // lies within the line's height beside its last character.
    //
    // A quotation may run on from the line before, as in the second line of a cue: there the line
    // closes a quote that it never opened, and the quote after its stop or mark is told by its
    // ink, two small marks side by side, each no taller than half a character, high in the rows of
    // the characters' ink and beyond every other blot of the word.
    static const QString kEnds = QStringLiteral("。！？!?");
    const auto inkShowsAQuote = [&](const QRect& box) {
        if (inked.isEmpty())
            return false;
        const int height = inked.height();
        const QRect columns(box.left(), inked.top - height / 8, box.width(), height + height / 4);
        std::vector<QRect> blots = blotsIn(page.pixels, columns);
        if (blots.size() < 2)
            return false;
        std::ranges::sort(blots, {}, &QRect::right);
        const QRect& first = blots[blots.size() - 2];
        const QRect& second = blots.back();
        const auto isQuoteMark = [&](const QRect& blot) {
            return 2 * blot.height() <= height && 2 * blot.width() <= height
                   && 8 * blot.height() >= height && blot.top() >= inked.top - height / 8
                   && 2 * blot.bottom() < inked.top + inked.bottom;
        };
        const auto isBefore = [&](const QRect& blot) { return blot.right() < first.left(); };
        return isQuoteMark(first) && isQuoteMark(second) && first.right() < second.left()
               && second.left() - first.right() <= height / 4
               && std::all_of(blots.begin(), blots.end() - 2, isBefore);
    };
    // Tesseract reads the ring of a stop set in the middle of its cell, with the quote after it,
    // as another small sign or two at times ("*”", "*。”"): the page shows the ring between the
    // last character and the quote, no taller or wider than half the characters, where a letter
    // or digit in quotes ("“B”", "“6”"), whose ink may hold a ring as well, stands taller.
    const auto ringBeforeTheQuote = [&](const Word& word, const Word& before) {
        if (inked.isEmpty())
            return false;
        const int height = inked.height();
        // Tesseract may box the last character as the ring itself.
        const QRect columns(before.box.left(), inked.top - height / 8,
                            word.box.right() - before.box.left() + 1, height + height / 4);
        std::vector<QRect> blots = blotsIn(page.pixels, columns);
        if (blots.size() < 3)
            return false;
        std::ranges::sort(blots, {}, &QRect::right);
        const QRect& ring = blots[blots.size() - 3];
        return 2 * ring.height() <= height && 2 * ring.width() <= height
               && isRingOnPage(page.pixels, ring);
    };
    // The quotes that end the word at `at`. At the line's end, a lone quote that Tesseract read
    // as opening closes the quotation: nothing opens after a line's last mark.
    const auto quotesEnding = [&](std::size_t at) -> qsizetype {
        const QString& text = words[at].text;
        if (const qsizetype quotes = quotesAtTheEnd(text); quotes > 0)
            return quotes;
        return at + 1 == words.size() && text.size() == 1 && isOpeningQuote(text.front()) ? 1 : 0;
    };
    // Whether the word's signs before its quotes are the line's end mark: a stop, a question or
    // an exclamation mark or an ellipsis read so ("……”"), or the ring of a stop read as other
    // small signs.
    const auto endsWithAMark = [&](std::size_t at, qsizetype head) {
        const Word& word = words[at];
        return (head == 1 && kEnds.contains(word.text.front())) || isEllipsis(word.text.first(head))
               || (head <= 2 && !holdsIdeograph(word.text.first(head))
                   && ringBeforeTheQuote(word, words[at - 1]));
    };
    const auto closesTheQuote = [&](std::size_t at) {
        const Word& word = words[at];
        const qsizetype head = word.text.size() - quotesEnding(at);
        if (at == 0 || head == word.text.size())
            return false;
        const bool afterAnEnd =
            head > 0 ? endsWithAMark(at, head)
                     : words[at - 1].text.size() == 1 && kEnds.contains(words[at - 1].text.front());
        if (!opensAQuote(words, at) && !(afterAnEnd && inkShowsAQuote(word.box)))
            return false;
        const auto ideograph =
            std::find_if(std::make_reverse_iterator(words.begin() + qsizetype(at)), words.rend(),
                         [](const Word& other) { return holdsIdeograph(other.text); });
        if (ideograph == words.rend())
            return false;
        const QRect cell = ideograph->box;
        const QRect& box = word.box;
        const Word& before = words[at - 1];
        // Such a word may be boxed as its quote alone, which stands beyond the stop's cell, and
        // its character as roughly: it lies within the rows of the characters' ink.
        const bool isNearBeyondTheStop = box.left() - before.box.right() <= least + character
                                         && !inked.isEmpty() && box.top() >= inked.top - least / 4
                                         && box.bottom() <= inked.bottom + least / 4;
        // After a mark, the quote stands beyond the mark's full-width cell, which a narrow "？"
        // of a brush face fills only in part.
        const bool isNear = (box.left() - before.box.right() <= least
                             || (!holdsIdeograph(before.text) && isNearBeyondTheStop))
                            && box.top() >= cell.top() - least / 4;
        if (head > 0) {
            return endsWithAMark(at, head) && holdsIdeograph(before.text) && isNearBeyondTheStop;
        }
        // The mark before it may be one that Tesseract boxed as roughly as a character, which is
        // no speck whatever its place.
        const bool followsTheEnd = holdsIdeograph(before.text) || !isSpeck(before)
                                   || (at >= 2 && endsTheLine(before, words[at - 2]));
        return followsTheEnd && isNear && box.bottom() <= cell.top() + cell.height() / 2;
    };
    // A quotation may open the line ("“真的吗？”"): its quote, as small as a speck, hangs from the
    // top of the cell of the first character, just before it.
    const auto opensTheLine = [&](const Word& word, const Word& after) {
        return word.text.size() == 1 && isOpeningQuote(word.text.front())
               && holdsIdeograph(after.text) && !inked.isEmpty()
               && after.box.left() - word.box.right() <= least
               && word.box.top() >= inked.top - inked.height() / 8
               && 2 * word.box.bottom() <= inked.top + inked.bottom;
    };
    std::size_t firstKept = 0;
    while (
        isSpeck(words[firstKept])
        && !(firstKept + 1 < words.size() && opensTheLine(words[firstKept], words[firstKept + 1])))
        ++firstKept;
    words.erase(words.begin(), words.begin() + qsizetype(firstKept));
    // A word with an ideograph is kept, so a speck at the end always has a word before it.
    while (isSpeck(words.back()) && !endsTheLine(words.back(), words[words.size() - 2])
           && !closesTheQuote(words.size() - 1))
        words.pop_back();
    // The quote that closes the line, read as a pair whose first opens, is the one closing quote.
    if (const qsizetype quotes = quotesEnding(words.size() - 1);
        words.size() >= 2 && closesTheQuote(words.size() - 1)
        && std::ranges::any_of(words.back().text.last(quotes), isOpeningQuote))
        words.back().text = words.back().text.chopped(quotes) + QChar(u'”');
    // A stop read as other signs before the quote is the stop again.
    if (const qsizetype head = words.back().text.size() - quotesEnding(words.size() - 1);
        words.size() >= 2 && head > 0 && !(head == 1 && kEnds.contains(words.back().text.front()))
        && !isEllipsis(words.back().text.first(head)) && closesTheQuote(words.size() - 1))
        words.back().text.replace(0, head, QStringLiteral("。"));
    // A stop told by its ring is one whatever Tesseract read it as, and however unsure it was of
    // it: the line is as sure as its characters, as a lone "对。" is as sure as 对. Before a
    // closing quote that stayed, it is the word before the quote.
    const std::size_t stop = words.size() >= 3 && isSpeck(words.back())
                                     && words.back().text.size() == 1
                                     && isClosingQuote(words.back().text.front())
                                 ? words.size() - 2
                                 : words.size() - 1;
    if (stop >= 1 && isSpeck(words[stop]) && !isStopReadSo(words[stop], words[stop - 1])
        && isStopByItsRing(words[stop], words[stop - 1])) {
        words[stop].text = QStringLiteral("。");
        words[stop].confidence = words[stop - 1].confidence;
    }

    // The page's ink may show the ring of the line's stop where Tesseract read none: a face that
    // sets the stop in the middle of its full-width cell, the more so with letter spacing, leaves
    // it so far from the last character that the line Tesseract finds ends with that character,
    // or it reads the two as the character alone, boxed as the ring ("再等了" for "再等了。").
    // Specks of a bright picture may lie round about as a ring's pieces do: the page shows the
    // ring whole, or Tesseract boxed it as the last character.
    const auto isUnreadStop = [&](const QRect& ring) {
        const Word& last = words.back();
        const bool boxedAsTheCharacter =
            last.box.intersects(ring) && last.box.height() < least && last.signs.size() == 1;
        return holdsIdeograph(last.text.right(1)) && ring.center().x() > last.box.left()
               && (words.size() < 2 || ring.left() > words[words.size() - 2].box.right())
               && (boxedAsTheCharacter || isRingOnPage(page.pixels, ring));
    };
    if (const std::optional<QRect>& ring = page.stopOfIdeographs; ring && isUnreadStop(*ring)) {
        Word unread{
            .text = QStringLiteral("。"), .box = *ring, .confidence = words.back().confidence};
        unread.signs.push_back(Sign{.text = unread.text, .box = *ring});
        words.push_back(std::move(unread));
    }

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

}  // namespace vl
