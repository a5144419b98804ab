#include "ocr_bridge/small_letters.h"

#include "ocr_bridge/shapes.h"
#include "ocr_bridge/stems.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace vl {

using namespace stems;

namespace {

// The reach of a letter's ink beyond its stem, in pixels, in some of its rows.
struct Reach {
    int left = 0;
    int right = 0;
};

// Where the first letter of a word has its stem: the left and right edges of the run of ink that
// begins each row of its lower part, below the bar of an f and above the foot of an L, the middle
// of each. None where those rows hold no ink.
struct StemEdges {
    int left = 0;
    int right = 0;
};

std::optional<StemEdges> stemEdgesOf(const QImage& page, const QRect& letter)
{
    constexpr double kFirstRow = 0.62;  // of its height from its top, below the bar of an f
    constexpr double kLastRow = 0.85;   // above the foot of an L or the tail of an l
    std::vector<int> lefts;
    std::vector<int> rights;
    for (int y = letter.top() + int(kFirstRow * letter.height());
         y <= letter.top() + int(kLastRow * letter.height()); ++y) {
        const uchar* row = page.constScanLine(y);
        int x = letter.left();
        while (x <= letter.right() && row[x] >= kInk)
            ++x;
        if (x > letter.right())
            continue;
        lefts.push_back(x);
        while (x + 1 <= letter.right() && row[x + 1] < kInk)
            ++x;
        rights.push_back(x);
    }
    if (lefts.empty())
        return std::nullopt;
    return StemEdges{ink::medianOf(lefts), ink::medianOf(rights)};
}

// How far the ink of rows `from` to `to` (shares of the letter's height from its top) reaches
// beyond its stem: the farthest of any row to each side.
Reach reachOf(const QImage& page, const QRect& letter, const StemEdges& stem, double from,
              double to)
{
    Reach reach;
    for (int y = letter.top() + int(from * letter.height());
         y <= std::min(letter.bottom(), letter.top() + int(to * letter.height())); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = letter.left(); x <= letter.right(); ++x) {
            if (row[x] >= kInk)
                continue;
            reach.left = std::max(reach.left, stem.left - x);
            reach.right = std::max(reach.right, x - stem.right);
        }
    }
    return reach;
}

// The rows of `stroke` that hold ink without a break up and down from its middle row: a speck of
// a busy picture above the letter, in its columns but apart from it, is none of its own.
QRect unbrokenRowsOf(const QImage& page, const QRect& stroke)
{
    const auto hasInk = [&](int y) {
        const uchar* row = page.constScanLine(y);
        return std::any_of(row + stroke.left(), row + stroke.right() + 1,
                           [](uchar pixel) { return pixel < kSeen; });
    };
    int top = stroke.center().y();
    while (top > stroke.top() && hasInk(top - 1))
        --top;
    int bottom = stroke.center().y();
    while (bottom < stroke.bottom() && hasInk(bottom + 1))
        ++bottom;
    return QRect(QPoint(stroke.left(), top), QPoint(stroke.right(), bottom));
}

// The last two rows of `letter` that hold ink, from the bottom up: the foot's, and the one above.
std::vector<int> lowestInkedRows(const QImage& page, const QRect& letter)
{
    std::vector<int> rows;
    for (int y = letter.bottom(); y >= letter.top() && rows.size() < 2; --y) {
        const uchar* row = page.constScanLine(y);
        if (std::any_of(row + letter.left(), row + letter.right() + 1,
                        [](uchar pixel) { return pixel < kInk; }))
            rows.push_back(y);
    }
    return rows;
}

// Whether the stem of `letter` bends to the right into its foot, as the tail of an l does: the
// last row of ink begins to the right of the stem's left edge, further than the row above it,
// where the stem of an L runs straight down into the corner of its foot, or leans to the left
// into it in an italic face. The bend is measured by the letter's height, for blur rounds the
// corner of an L by a pixel or so at any size; ink that begins far to the right in the last row,
// beyond where the row above begins, is a speck or a shadow below the foot, where a round tail
// comes in row by row. Each row begins where its blur does: the few
// pixels darker than ink of a faint row that blur spreads below the foot of an L may lie
// anywhere along it, where the blur itself begins under the stem.
bool bendsIntoItsFoot(const QImage& page, const QRect& letter, const StemEdges& stem)
{
    constexpr double kLeastBend = 0.05;  // of the letter's height, of the last row's ink
    const auto blurBegins = [&](const uchar* row) {
        int x = letter.left();
        while (x <= letter.right() && row[x] >= kSeen)
            ++x;
        return x;
    };
    // In the rows where the stem is measured, below an f's bar and above an L's foot.
    std::vector<int> stemBlur;
    for (int y = letter.top() + int(0.62 * letter.height());
         y <= letter.top() + int(0.85 * letter.height()); ++y)
        stemBlur.push_back(blurBegins(page.constScanLine(y)));
    if (stemBlur.empty())
        return false;
    const int stemBegins = ink::medianOf(stemBlur);
    std::vector<int> insets;
    for (const int y : lowestInkedRows(page, letter))
        insets.push_back(blurBegins(page.constScanLine(y)) - stemBegins);
    const int width = stem.right - stem.left + 1;
    const double least = std::max(2.0, kLeastBend * letter.height());
    return insets.size() == 2 && insets[0] >= least && insets[0] <= 2 * width + insets[1]
           && insets[1] >= 0 && insets[1] < insets[0];
}

// Whether the foot of `letter`, reaching `reach` pixels to the right of its stem, curls up at its
// end, as the tail of an l does in a face that bends it round: the ink of the foot's last columns
// rises higher over the letter's lowest row than the foot is thick halfway along, where the foot
// of an L is a straight bar along the baseline, as thick at its end as in its middle, or thinner
// where the face rounds it off. Ink higher up in those columns, as a letter touching the foot
// brings, is no curl.
bool curlsUpAtItsEnd(const QImage& page, const QRect& letter, const StemEdges& stem, int reach)
{
    constexpr double kHighestCurl = 0.35;  // of the letter's height, of the curl's end
    const std::vector<int> lowest = lowestInkedRows(page, letter);
    const int width = stem.right - stem.left + 1;
    if (lowest.empty() || reach < 2 * width)
        return false;
    const int bottom = lowest.front();
    // How high the column's ink reaches over the lowest row; none where the column has no ink.
    const auto riseOf = [&](int x) {
        for (int y = letter.top(); y <= bottom; ++y) {
            if (page.constScanLine(y)[x] < kInk)
                return bottom - y + 1;
        }
        return 0;
    };
    const int thickness = riseOf(stem.right + reach / 2);
    int rise = 0;
    for (int x = stem.right + reach * 3 / 4; x <= std::min(letter.right(), stem.right + reach); ++x)
        rise = std::max(rise, riseOf(x));
    return thickness > 0 && rise <= kHighestCurl * letter.height()
           && rise >= thickness + std::max(2.0, 0.75 * width);
}

// Where each row from `from` to `to` of `letter` begins its ink, darker than ink, from the left,
// up to column `last`; none for a row without ink there.
std::vector<std::optional<int>> inkBeginnings(const QImage& page, const QRect& letter, int from,
                                              int to, int last)
{
    std::vector<std::optional<int>> beginnings;
    for (int y = std::max(from, letter.top()); y <= std::min(to, letter.bottom()); ++y) {
        const uchar* row = page.constScanLine(y);
        int x = letter.left();
        while (x <= last && row[x] >= kInk)
            ++x;
        beginnings.push_back(x <= last ? std::optional<int>(x) : std::nullopt);
    }
    return beginnings;
}

// Whether the top of a letter read as F bends over from its stem to the right, as the hook of a
// small f does in a face that draws its bar to the right alone, where the top bar of an F leaves
// its stem at a corner. The hook's top rows of ink begin to the right of the stem's left edge and
// come back to it one after the other along its curve, the first a stem's width or so off, the
// next still half a width off; the corner of an F, rounded by blur or by a soft face, leaves the
// stem in its first row of ink alone. The stem's edge is followed up along its lean, for an
// italic F leans to the right, and only the columns over the stem and just beyond are looked at,
// for the next letter may touch the F's bar and reach higher.
bool isHookedAtItsTop(const QImage& page, const QRect& letter, const StemEdges& stem)
{
    constexpr double kLeastHook = 0.8;   // of the stem's width, of the first row's inset
    constexpr double kLeastCurve = 0.5;  // of the stem's width, of the second row's
    const int height = letter.height();
    const int width = stem.right - stem.left + 1;
    const int last = std::min(letter.right(), stem.right + 3 * width);
    // The stem's left edge, in the rows below the top's bend and above the bar of an F, and in
    // the rows where its width is measured.
    const auto edgeOf = [&](double from, double to) -> std::optional<double> {
        std::vector<int> edges;
        for (const std::optional<int>& begins :
             inkBeginnings(page, letter, letter.top() + int(from * height),
                           letter.top() + int(to * height), last)) {
            if (begins)
                edges.push_back(*begins);
        }
        if (edges.empty())
            return std::nullopt;
        return ink::medianOf(edges);
    };
    const std::optional<double> upper = edgeOf(0.3, 0.45);
    const std::optional<double> lower = edgeOf(0.62, 0.85);
    if (!upper || !lower)
        return false;
    const double upperRow = letter.top() + 0.375 * height;
    const double lowerRow = letter.top() + 0.735 * height;
    const double lean = (*lower - *upper) / (lowerRow - upperRow);
    const std::vector<std::optional<int>> top =
        inkBeginnings(page, letter, letter.top(), letter.top() + int(0.3 * height), last);
    const auto first = std::ranges::find_if(top, [](const auto& begins) { return bool(begins); });
    if (first == top.end() || first + 1 == top.end() || !*(first + 1))
        return false;
    const auto insetOf = [&](auto at) {
        const int row = letter.top() + int(at - top.begin());
        return **at - (*upper + lean * (row - upperRow));
    };
    return insetOf(first) >= std::max(2.0, kLeastHook * width)
           && insetOf(first + 1) >= std::max(1.0, kLeastCurve * width);
}

// Whether the first letter of a word, read as L or F, is drawn as the small letter: an l with a
// flag to the left at its top and nothing to the right there, and a tail or foot no longer than
// the flag, as a monospaced face draws it, where an L has a bare top or serifs to both sides, or
// a foot far longer than the serif at its top; an l whose stem bends into a tail shorter than an
// L's foot, or into one that curls up at its end, with or without a flag; an f whose bar crosses
// its stem to the left, or whose top bends over from its stem in a hook, where the bars of an F
// reach to the right alone from a corner.
bool isDrawnSmall(const QImage& page, const QRect& stroke, QChar read)
{
    const QRect letter = unbrokenRowsOf(page, stroke);
    constexpr double kLeastReach = 0.6;  // of the stem's width, of a flag or a bar
    // Of the flag at an l's top, the tail at its foot: a monospaced face centres the stem in its
    // cell, where the foot of an L reaches on to the right for most of the letter's width.
    constexpr double kLongestTail = 1.5;
    const std::optional<StemEdges> stem = stemEdgesOf(page, letter);
    if (!stem)
        return false;
    const int width = stem->right - stem->left + 1;
    const int least = std::max(2, int(std::ceil(kLeastReach * width)));
    if (read == 'L') {
        const Reach head = reachOf(page, letter, *stem, 0, 0.2);
        const Reach foot = reachOf(page, letter, *stem, 0.85, 1);
        // Of the letter's height: a tail reaches out a third of it at most, where the foot of an
        // L reaches out nearly half of it, and more in all but condensed faces, whose L keeps a
        // square corner.
        constexpr double kLongestBentTail = 0.42;
        const bool flagged = head.left >= least && head.right < head.left / 2
                             && foot.right <= kLongestTail * head.left;
        // A tail that curls up at its end may reach out further, as far as the foot of an L of
        // a narrow face, for an L's foot is a flat bar.
        constexpr double kLongestCurl = 0.6;
        const bool tailed = bendsIntoItsFoot(page, letter, *stem)
                            && (foot.right <= kLongestBentTail * letter.height()
                                || (foot.right <= kLongestCurl * letter.height()
                                    && curlsUpAtItsEnd(page, letter, *stem, foot.right)));
        return flagged || tailed;
    }
    const Reach bar = reachOf(page, letter, *stem, 0.2, 0.6);
    return bar.left >= least || isHookedAtItsTop(page, letter, *stem);
}

// Whether the stem of an italic letter, leaning to the left as it goes down, bends to the right
// into a tail at its foot, as the l of an italic face does: its last row of ink begins to the
// right of where the stem's lean would bring it, further than the row above, where the stem of an
// italic L runs on along its lean into the corner of its foot. Upright stems are left to
// `bendsIntoItsFoot`.
bool bendsIntoItsFootLeaning(const QImage& page, const QRect& letter, const StemEdges& stem)
{
    constexpr double kLeastBend = 0.05;  // of the letter's height, as for an upright stem
    constexpr double kLongestBentTail = 0.42;
    const auto blurBegins = [&](int y) {
        const uchar* row = page.constScanLine(y);
        int x = letter.left();
        while (x <= letter.right() && row[x] >= kSeen)
            ++x;
        return x;
    };
    const int first = letter.top() + int(0.3 * letter.height());
    const int last = letter.top() + int(0.85 * letter.height());
    if (last - first < 4)
        return false;
    // The lean, from the stem's left edge in the upper and the lower half of those rows.
    const int half = (first + last) / 2;
    std::vector<int> upper;
    std::vector<int> lower;
    for (int y = first; y <= last; ++y)
        (y < half ? upper : lower).push_back(blurBegins(y));
    const double upperRow = (first + half - 1) / 2.0;
    const double lowerRow = (half + last) / 2.0;
    const double lean = (ink::medianOf(lower) - ink::medianOf(upper)) / (lowerRow - upperRow);
    if (lean >= 0)
        return false;
    const Reach foot = reachOf(page, letter, stem, 0.85, 1);
    if (foot.right > kLongestBentTail * letter.height())
        return false;
    std::vector<double> insets;
    for (const int y : lowestInkedRows(page, letter))
        insets.push_back(blurBegins(y) - (ink::medianOf(lower) + lean * (y - lowerRow)));
    const int width = stem.right - stem.left + 1;
    const double least = std::max(2.0, kLeastBend * letter.height());
    return insets.size() == 2 && insets[0] >= least && insets[0] <= 2 * width && insets[1] >= 0
           && insets[1] < insets[0];
}

// Whether a letter read as L inside a word is drawn as the small l: with a flag or a bent tail,
// as `isDrawnSmall` tells, or a bare stem with no foot at all, which every L has. The letter is
// the run of inked columns through the middle of Tesseract's box, which may reach a few columns
// into the letter beside it; ink that runs on far past the box is of a letter it touches, and
// tells nothing.
bool isDrawnAsSmallL(const QImage& page, const QRect& box)
{
    const QRect rows =
        box.adjusted(0, -box.height() / 4, 0, box.height() / 4).intersected(page.rect());
    if (rows.isEmpty())
        return false;
    const auto darkerThan = [&](int x, int level) {
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            if (page.constScanLine(y)[x] < level)
                return true;
        }
        return false;
    };
    const auto hasInk = [&](int x) { return darkerThan(x, kInk); };
    // The column of ink nearest the box's middle.
    int middle = -1;
    for (int step = 0; step <= rows.width() && middle < 0; ++step) {
        for (const int x : {rows.center().x() + step, rows.center().x() - step}) {
            if (middle < 0 && x >= rows.left() && x <= rows.right() && hasInk(x))
                middle = x;
        }
    }
    if (middle < 0)
        return false;
    // Out to the letter's blurred edges, which show the lean of an italic stem.
    const auto hasBlur = [&](int x) { return darkerThan(x, kSeen); };
    int left = middle;
    while (left > 0 && hasBlur(left - 1))
        --left;
    int right = middle;
    while (right + 1 < page.width() && hasBlur(right + 1))
        ++right;
    const int slack = std::max(2, rows.width() / 3);
    if (left < rows.left() - slack || right > rows.right() + slack)
        return false;
    const QRect letter =
        unbrokenRowsOf(page, QRect(QPoint(left, rows.top()), QPoint(right, rows.bottom())));
    if (letter.height() < 4)
        return false;
    if (isDrawnSmall(page, letter, 'L'))
        return true;
    const std::optional<StemEdges> stem = stemEdgesOf(page, letter);
    if (!stem)
        return false;
    if (bendsIntoItsFootLeaning(page, letter, *stem))
        return true;
    // A foot shorter than half the stem's width is the blur of a bare stem's end.
    const int width = stem->right - stem->left + 1;
    const Reach foot = reachOf(page, letter, *stem, 0.85, 1);
    const Reach head = reachOf(page, letter, *stem, 0, 0.2);
    return foot.right <= width / 2 && head.right <= width / 2 && head.left <= width / 2;
}

}  // namespace

// Of the letters whose capital is their small letter drawn larger, Tesseract often reads the small
// one as the capital: "we Climb" for "we climb". Its top tells them apart: the small letter
// reaches the height of the line's small letters, the capital that of its tall ones. A word so
// read inside a sentence, whose other letters are small, is taken in small letters where it is a
// word so. Specks over a busy picture may raise the top of a word, so each height is that of
// the middle word of its kind.
void mendSmallLettersReadAsCapitals(std::vector<Word>& words, const QImage& pixels,
                                    const IsWord& isWord)
{
    static const QRegularExpression small(R"(^[acegmnopqrsuvwxyz]+[.,!?;:]*$)");
    static const QRegularExpression tall(R"(^[a-eghk-z]*[A-Zbdhklt][a-eghk-z]*[.,!?;:]*$)");
    static const QRegularExpression doubtful(R"(^[COSVWXZ][a-z]+(?!\p{L}))");
    static const QString sentenceBreaks = QStringLiteral(".!?:…");
    std::vector<int> smallTops;
    std::vector<int> tallTops;
    for (const Word& word : words) {
        if (small.match(word.text).hasMatch())
            smallTops.push_back(inkTop(pixels, word.box));
        else if (tall.match(word.text).hasMatch())
            tallTops.push_back(inkTop(pixels, word.box));
    }
    if (smallTops.empty() || tallTops.empty())
        return;
    const int smallTop = ink::medianOf(smallTops);
    const int tallTop = ink::medianOf(tallTops);
    for (std::size_t index = 1; index < words.size(); ++index) {
        Word& word = words[index];
        const QString& before = words[index - 1].text;
        const QRegularExpressionMatch match = doubtful.match(word.text);
        if (!match.hasMatch() || before.isEmpty() || sentenceBreaks.contains(before.back()))
            continue;
        const int top = firstSignTop(pixels, word.box);
        const QString lower = match.captured().toLower();
        if (smallTop > tallTop && top - tallTop > 2 * std::abs(smallTop - top) && isWord(lower)) {
            word.text[0] = lower[0];
            word.signs.front().text = word.text.left(1);
        }
    }
}

void mendSmallStemLettersReadAsCapitals(std::vector<Word>& words, const QImage& pixels,
                                        bool lineBeginsSentence, const IsWord& isWord)
{
    static const QRegularExpression doubtful(R"(^[LF][a-z]+(?!\p{L}))");
    static const QString sentenceBreaks = QStringLiteral(".!?:…");
    for (std::size_t index = lineBeginsSentence ? 1 : 0; index < words.size(); ++index) {
        Word& word = words[index];
        // The line above may end its sentence too, but a capital begins the next one: only a
        // letter drawn small is taken.
        const QString before = index > 0 ? words[index - 1].text : QStringLiteral(" ");
        const QRegularExpressionMatch match = doubtful.match(word.text);
        if (!match.hasMatch() || before.isEmpty() || sentenceBreaks.contains(before.back())
            || word.signs.empty() || word.signs.front().text != word.text.left(1))
            continue;
        const QString lower = match.captured().toLower();
        if (!isWord(lower))
            continue;
        const std::optional<Stroke> stroke = firstStrokeOf(pixels, word.box);
        if (!stroke)
            continue;
        // Over a busy picture a bright patch may touch an l and join its stroke, and its foot
        // would be measured on the patch: an L is looked at in its sign's box too, with the blur
        // about it. That box may miss a part of the letter, as the tail of an l that Tesseract
        // split off as another sign, so the stroke as found tells as well. An F must look small in
        // both: over a busy picture the top of an italic F with serifs, seen in either alone, may
        // pass for the hook of an f, and a name would lose its capital.
        const QChar read = word.text.front();
        const QRect own = stroke->bounds.intersected(word.signs.front().box.adjusted(-1, -1, 1, 1));
        const bool whole = isDrawnSmall(pixels, stroke->bounds, read);
        const bool inBox = own.height() >= 4 && isDrawnSmall(pixels, own, read);
        if (read == 'L' ? !(whole || inBox) : !(whole && inBox))
            continue;
        word.text[0] = lower[0];
        word.signs.front().text = word.text.left(1);
    }
}

void mendCapitalLsAfterSmallLetters(std::vector<Word>& words, const QImage& pixels,
                                    const IsWord& isWord)
{
    static const QRegularExpression lettersOf(R"(\p{L}+(?:['’]\p{L}+)*)");
    static const QRegularExpression doubled(R"(^LL[.,!?;:]*$)");
    static const QString apostrophes = QStringLiteral("'\u2019");
    // A short word is no sure sign: specks of a picture read as "aL" would make the word "al".
    constexpr qsizetype kLeastLetters = 3;
    for (std::size_t index = 0; index < words.size(); ++index) {
        Word& word = words[index];
        const bool afterSmallWord =
            index > 0 && !words[index - 1].text.isEmpty() && words[index - 1].text.back().isLower();
        if (afterSmallWord && doubled.match(word.text).hasMatch()) {
            Word& before = words[index - 1];
            if (isWord(before.text.toLower() + "'ll")) {
                // The apostrophe was lost between the two, in the gap that parted them.
                const int gap = std::max(1, word.box.left() - before.box.right() - 1);
                const QRect quote(before.box.right() + 1, word.box.top(), gap,
                                  std::max(1, word.box.height() / 4));
                before.signs.push_back({QStringLiteral("'"), quote});
                for (Sign sign : word.signs) {
                    sign.text = sign.text.toLower();
                    before.signs.push_back(sign);
                }
                before.text = before.text + '\'' + word.text.toLower();
                before.box |= word.box;
                words.erase(words.begin() + qsizetype(index));
                --index;
            }
            // Where no word is made so, "LL" is the capitals it reads as ("at LL Bean").
            continue;
        }
        // Each L is looked at in its own sign, where the signs spell the word letter by letter:
        // the text alone cannot tell a name's inner capital ("DeLay") from an l read as L.
        if (!word.text.contains('L'))
            continue;
        std::vector<QRect> boxes;
        for (std::size_t at = 0; at < word.signs.size(); ++at) {
            const Sign& sign = word.signs[at];
            if (sign.text != word.text.mid(qsizetype(at), 1))
                break;
            // Tesseract's box of the second l of "ll" may reach back over the first.
            QRect box = sign.box.intersected(pixels.rect());
            if (at > 0)
                box.setLeft(std::max(box.left(), word.signs[at - 1].box.right() + 1));
            boxes.push_back(box);
        }
        if (qsizetype(boxes.size()) != word.text.size())
            continue;
        QString mended = word.text;
        bool allDrawnSmall = true;
        for (qsizetype at = 1; at < mended.size(); ++at) {
            if (mended[at] != 'L')
                continue;
            // After a small letter, or inside a word that a letter begins: the second l of "All"
            // or of "I'll" in a face whose l has a flag and a tail.
            const QChar before = mended[at - 1];
            const bool inWord =
                before.isLower() || before.isUpper()
                || (apostrophes.contains(before) && at >= 2 && mended[at - 2].isLetter());
            if (!inWord)
                continue;
            if (boxes[std::size_t(at)].isEmpty()
                || !isDrawnAsSmallL(pixels, boxes[std::size_t(at)])) {
                allDrawnSmall = false;
                continue;
            }
            mended[at] = 'l';
        }
        const QString letters =
            lettersOf.match(mended).captured().replace(QChar(0x2019), QChar('\''));
        // The l's of a word are drawn alike: one that looks like an L leaves the others in doubt.
        if (mended == word.text || !allDrawnSmall || letters.size() < kLeastLetters
            || !isWord(letters.toLower()))
            continue;
        for (qsizetype at = 0; at < mended.size(); ++at)
            word.signs[std::size_t(at)].text = mended.mid(at, 1);
        word.text = mended;
    }
}

}  // namespace vl
