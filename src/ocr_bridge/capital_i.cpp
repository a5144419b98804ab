#include "ocr_bridge/capital_i.h"

#include "ocr_bridge/capital_i_spelling.h"
#include "ocr_bridge/shapes.h"
#include "ocr_bridge/stems.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

namespace vl {
namespace {

using namespace stems;

struct FirstLetter {
    StemShape shape = StemShape::None;
    QRect bounds = {};
    bool standsApart = false;  // the gap after it is as wide as a space
};

// Of the ink on `page` (dark on white) where the word of `box` begins. A stroke wider than a serif
// face's I is the I of a monospaced face or a slab serif only where its bars reach out alike to
// both sides at both ends, or the letter that begins it where its serifs run into the next.
FirstLetter firstLetterOf(const QImage& page, const QRect& box)
{
    constexpr int kLeastHeight = 7;
    constexpr double kMostWidth = 0.6;  // of its height
    const std::optional<Stroke> stroke = firstStrokeOf(page, box);
    if (!stroke || stroke->bounds.height() < kLeastHeight)
        return {};
    const QRect& bounds = stroke->bounds;
    const bool standsApart = stroke->gap >= kLeastSpace * bounds.height();
    if (bounds.width() > kMostWidth * bounds.height()) {
        if (const std::optional<QRect> i = capitalIOfJoinedSerifs(page, bounds))
            return {StemShape::SerifedI, *i, false};
    }
    if (bounds.width() <= kMostWidth * bounds.height())
        return {shapeOf(page, bounds), bounds, standsApart};
    if (isBarredCapitalI(page, bounds))
        return {StemShape::SerifedI, bounds, standsApart};
    return {};
}

// Whether a word that `doubtful` takes for one that may begin with an I read as l is in doubt: the
// language knows it with an I. Only such a word's first stroke may be the capital; that of "lane"
// or "lie" is an l, which measures the line's l as the other ascenders do.
bool isInDoubt(const QString& word, const QRegularExpression& doubtful, const IsWord& isWord)
{
    const QRegularExpressionMatch match = doubtful.match(word);
    return match.hasMatch() && isWord('I' + match.captured().mid(1));
}

// The first row with a letter's ink in `box`, from a row above it, for Tesseract's boxes are
// rough.
int roughTop(const QImage& pixels, const QRect& box)
{
    return inkTop(pixels, box.adjusted(0, -1, 0, 0), kSeen);
}

// The stem width of a capital I that the line holds for sure, as the word I and its contractions
// are, measured as `widthOf` measures the line's stems; none where it holds none. Where the
// difference between a capital's stem and a small letter's is a tenth of a pixel or two, as at 360
// and 480 lines, it tells a stroke in doubt better than a share of the small letters' stems: the
// stroke is the letter whose width it is nearer. Only where the capital is the wider, though: in a
// face that draws both alike, as URW Gothic does, the nearer is the grain's choice.
std::optional<double>
sureCapitalIWidth(const std::vector<Word>& words,
                  const std::function<std::optional<double>(const QRect&)>& widthOf)
{
    static const QRegularExpression sureI(R"(^I(['’][a-z]+)?[.,!?;:]*$)");
    std::vector<double> widths;
    for (const Word& word : words) {
        if (word.signs.empty() || word.signs.front().text != QStringLiteral("I")
            || !sureI.match(word.text).hasMatch())
            continue;
        if (const std::optional<double> width = widthOf(word.signs.front().box))
            widths.push_back(*width);
    }
    if (widths.empty())
        return std::nullopt;
    return ink::medianOf(widths);
}

// The first stroke from the left of `box`, of the ink a quarter of the way from its darkest pixel
// to the page: the first columns side by side that hold any. Measured so near the darkest, the
// faint letters of a softened line measure as dark ones do, the faint rim of a box or the blurred
// edge of the next letter is not ink, and the dot of a small i stands apart from its stem even
// where blur has joined the two.
struct FirstStroke {
    int height = 0;         // from its highest ink to its lowest
    int longest = 0;        // the longest run of ink down one of its columns, unbroken
    bool isBarred = false;  // a row of it reaches out far wider than its stem, as a t's bar does
};

std::optional<FirstStroke> firstStrokeNearItsDarkest(const QImage& pixels, const QRect& box)
{
    const QRect within = box.intersected(pixels.rect());
    if (within.isEmpty())
        return std::nullopt;
    int darkest = 255;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        darkest = std::min<int>(darkest,
                                *std::min_element(row + within.left(), row + within.right() + 1));
    }
    if (darkest > kInk)
        return std::nullopt;
    constexpr double kMostBarWidening = 1.6;  // of the stem's usual width, a row's
    const int level = darkest + (255 - darkest) / 4;
    FirstStroke stroke;
    int right = within.left();
    int top = within.bottom();
    int bottom = within.top();
    for (int x = within.left(); x <= within.right(); ++x) {
        int run = 0;
        int longestHere = 0;
        for (int y = within.top(); y <= within.bottom(); ++y) {
            run = pixels.constScanLine(y)[x] <= level ? run + 1 : 0;
            longestHere = std::max(longestHere, run);
            if (run > 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (longestHere == 0 && stroke.longest > 0)
            break;
        if (longestHere > 0)
            right = x;
        stroke.longest = std::max(stroke.longest, longestHere);
    }
    stroke.height = bottom - top + 1;
    std::vector<double> widths;
    for (int y = top; y <= bottom; ++y) {
        const uchar* row = pixels.constScanLine(y);
        widths.push_back(double(std::count_if(row + within.left(), row + right + 1,
                                              [&](uchar pixel) { return pixel <= level; })));
    }
    stroke.isBarred =
        !widths.empty() && std::ranges::max(widths) > kMostBarWidening * ink::medianOf(widths);
    return stroke;
}

}  // namespace

void mendStrokesBeginningAWord(std::vector<Word>& words, const QImage& pixels, const IsWord& isWord)
{
    constexpr double kMostOffset = 0.1;  // of its height, between the ends of the two strokes
    constexpr double kMostWidening = 1.5;
    // An i or j that Tesseract read saw its dot, though blur may join the dot to the stem: only
    // an i over a stroke as dark as ink from end to end, without the faint waist of a dot joined
    // to its stem, is an l.
    const QString& strokeSigns = stems::strokeSigns();
    static const QRegularExpression marksAtEnd(R"([^\p{L}]+$)");
    for (std::size_t index = 0; index < words.size(); ++index) {
        Word& word = words[index];
        QString read;
        for (const Sign& sign : word.signs)
            read += sign.text;
        // Where Tesseract read the I and the l, its boxes are what it saw; but no word goes on
        // with a capital I after them ("IlIness").
        if (word.signs.size() < 2 || read != word.text
            || (word.text.startsWith(QStringLiteral("Il"))
                && !word.text.startsWith(QStringLiteral("IlI"))))
            continue;
        const std::optional<Stroke> first = firstStrokeOf(pixels, word.box);
        if (!first || (index > 0 && words[index - 1].box.right() >= first->bounds.left()))
            continue;
        const std::optional<Stroke> second =
            firstStrokeOf(pixels, QRect(QPoint(first->bounds.right() + 1, word.box.top()),
                                        word.box.bottomRight()));
        if (!second)
            continue;
        const QRect& a = first->bounds;
        const QRect& b = second->bounds;
        const int height = std::max(a.height(), b.height());
        const auto isOffset = [&](int x, int y) { return std::abs(x - y) > kMostOffset * height; };
        // The first is an I or the l of "llama", not an L, whose foot reaches out to one side.
        const StemShape shape = shapeOf(pixels, a);
        if (first->gap >= kLeastSpace * height || !isStem(pixels, a, height)
            || !isStem(pixels, b, height) || shape == StemShape::None || areBarred(pixels, a, b)
            || isOffset(a.top(), b.top()) || isOffset(a.bottom(), b.bottom())
            || std::max(a.width(), b.width()) > kMostWidening * std::min(a.width(), b.width()) + 1)
            continue;
        // A third stroke alike is the second l of "Illness".
        std::vector<QRect> strokes{a, b};
        if (second->gap < kLeastSpace * height) {
            const std::optional<Stroke> third = firstStrokeOf(
                pixels, QRect(QPoint(b.right() + 1, word.box.top()), word.box.bottomRight()));
            if (third) {
                const QRect& c = third->bounds;
                if (isStem(pixels, c, height) && !areBarred(pixels, b, c)
                    && !isOffset(c.top(), b.top()) && !isOffset(c.bottom(), b.bottom())
                    && std::max(c.width(), b.width())
                           <= kMostWidening * std::min(c.width(), b.width()) + 1)
                    strokes.push_back(c);
            }
        }
        // The signs Tesseract read over the strokes, whose boxes may reach on over the next
        // letter, and the small letters after them, the first of which may reach back over the
        // last stroke where Tesseract took it for part of that letter ("Iona" for "Ilona").
        const auto signsAfter = [&] {
            const QRect& last = strokes.back();
            const QRect& beforeLast = strokes[strokes.size() - 2];
            const auto over = std::ranges::find_if(word.signs, [&](const Sign& sign) {
                return sign.box.left() > last.right()
                       || (sign.box.left() > beforeLast.right()
                           && sign.box.right() > last.right() + last.width() / 2
                           && !strokeSigns.contains(sign.text));
            });
            const auto covered = std::ranges::subrange(word.signs.begin(), over);
            const bool isRead =
                !covered.empty() && over != word.signs.end() && over->text.size() == 1
                && over->text.front().isLower()
                && std::ranges::all_of(covered, [&](const Sign& sign) {
                       return sign.text.size() == 1
                              && (strokeSigns.contains(sign.text.front())
                                  || (sign.text.front() == 'i' && isUnbroken(pixels, b)
                                      && isUnbroken(pixels, last)));
                   });
            return isRead ? std::optional(over) : std::nullopt;
        };
        // Where no small letter follows three strokes, the third is the word's small letter, as
        // the l of "Ill?".
        auto after = signsAfter();
        if (!after && strokes.size() == 3) {
            strokes.pop_back();
            after = signsAfter();
        }
        if (!after)
            continue;
        const auto over = *after;
        QString rest;
        for (auto sign = over; sign != word.signs.end(); ++sign)
            rest += sign->text;
        const QString ll = QStringLiteral("ll");
        const QString il = QStringLiteral("Il");
        const QString letters = QString(rest).remove(marksAtEnd);
        const QString letterOfEach = strokes.size() == 3 ? QStringLiteral("Ill")
                                     : isWord(ll + letters) && !isWord(il + letters) ? ll
                                                                                     : il;
        if (word.text.startsWith(letterOfEach))
            continue;
        word.signs.erase(word.signs.begin(), over);
        for (std::size_t stroke = strokes.size(); stroke-- > 0;)
            word.signs.insert(word.signs.begin(),
                              {letterOfEach.mid(qsizetype(stroke), 1), strokes[stroke]});
        word.text = letterOfEach + rest;
    }
}

void mendWordsOfStrokes(std::vector<Word>& words, const QImage& pixels, const IsWord& isWord)
{
    constexpr double kMostOffset = 0.1;  // of its height, between the ends of two strokes
    // Tesseract's dictionary passes every word of two letters, so two strokes prove nothing.
    constexpr int kLeastStrokes = 3;
    constexpr int kMostStrokes = 3;
    constexpr double kLeastRise = 0.5;  // pixels, of an l's top above the capital's
    static const QString strokeSigns = stems::strokeSigns() + '1';
    for (std::size_t index = 0; index < words.size(); ++index) {
        Word& word = words[index];
        if (word.signs.empty() || !word.signs.front().text.front().isLetterOrNumber()
            || (index > 0 && words[index - 1].box.right() >= word.box.left()))
            continue;
        // The strokes from the word's left, each standing apart from the next.
        std::vector<QRect> strokes;
        QRect rest = word.box;
        while (std::ssize(strokes) <= kMostStrokes) {
            const std::optional<Stroke> stroke = firstStrokeOf(pixels, rest);
            if (!stroke)
                break;
            const QRect& bounds = stroke->bounds;
            const int height = bounds.height();
            if (!isStem(pixels, bounds, height)
                || (!strokes.empty()
                    && (std::abs(bounds.top() - strokes.front().top()) > kMostOffset * height
                        || std::abs(bounds.bottom() - strokes.front().bottom())
                               > kMostOffset * height
                        || areBarred(pixels, strokes.back(), bounds))))
                break;
            strokes.push_back(bounds);
            rest.setLeft(bounds.right() + 1);
            if (rest.isEmpty() || stroke->gap >= kLeastSpace * height)
                break;
        }
        if (std::ssize(strokes) < kLeastStrokes || std::ssize(strokes) > kMostStrokes)
            continue;
        // Tesseract's signs over the strokes, and the marks after them.
        const QRect& last = strokes.back();
        const auto after = std::ranges::find_if(
            word.signs, [&](const Sign& sign) { return sign.box.right() > last.right() + 1; });
        if (!std::ranges::all_of(word.signs.begin(), after,
                                 [&](const Sign& sign) {
                                     return sign.text.size() == 1
                                            && strokeSigns.contains(sign.text.front());
                                 })
            || !std::ranges::none_of(after, word.signs.end(), [](const Sign& sign) {
                   return std::ranges::any_of(sign.text,
                                              [](QChar c) { return c.isLetterOrNumber(); });
               }))
            continue;
        // A capital I with serifs alike on both sides, then l: each with its flag, or reaching
        // above the capital to the height of the ascenders.
        const QRect& first = strokes.front();
        if (shapeOf(pixels, first) != StemShape::SerifedI
            || std::ranges::none_of(strokes.begin() + 1, strokes.end(), [&](const QRect& stroke) {
                   return topOf(pixels, stroke) < topOf(pixels, first) - kLeastRise
                          || shapeOf(pixels, stroke) == StemShape::Flag;
               }))
            continue;
        const QString letters = 'I' + QString(qsizetype(strokes.size() - 1), 'l');
        if (!isWord(letters) || word.text.startsWith(letters))
            continue;
        std::vector<Sign> signs;
        for (std::size_t stroke = 0; stroke < strokes.size(); ++stroke)
            signs.push_back({letters.mid(qsizetype(stroke), 1), strokes[stroke]});
        signs.insert(signs.end(), after, word.signs.end());
        word.signs = std::move(signs);
        word.text = textOf(word.signs);
    }
}

void mendCapitalsIReadAsOtherStems(std::vector<Word>& words, const QImage& pixels,
                                   const IsWord& isWord)
{
    constexpr double kMostDrop = 0.1;  // of the capital's height, below the top of its word
    static const QString otherStems = QStringLiteral("T1[]|lJFEf\\/");
    static const QString stems = QStringLiteral("ijlf");
    // Signs that only a leaning I is read as, of those that may begin a word.
    static const QString leaningOnly = QStringLiteral("f\\/");
    static const QRegularExpression marksAtEnd(R"([^\p{L}]+$)");
    static const QRegularExpression contraction(R"(^['’](m|ll|ve|d)$)");
    static const QRegularExpression ordinal(R"(^(st|nd|rd|th)$)");
    static const QRegularExpression possessive(R"(['’]s$)");
    // Tesseract's dictionary passes every word of two letters, and knows few names with an 's.
    const auto isKnown = [&](const QString& text) {
        const QString stem = QString(text).remove(possessive);
        return isWord(text) || (stem.size() > 2 && stem != text && isWord(stem));
    };
    const auto isIWord = [&](const QString& after) {
        return after.size() == 1 ? QStringLiteral("dfnost").contains(after) : isKnown('I' + after);
    };
    const auto hasDigit = [](const QString& text) {
        return std::ranges::any_of(text, [](QChar c) { return c.isDigit(); });
    };
    const auto digitWords =
        std::ranges::count_if(words, [&](const Word& word) { return hasDigit(word.text); });
    for (std::size_t index = 0; index < words.size(); ++index) {
        Word& word = words[index];
        const std::vector<Sign>& signs = word.signs;
        if (signs.empty() || signs.front().text.size() != 1 || !word.text.startsWith(signs[0].text))
            continue;
        const QChar first = signs.front().text.front();
        const bool isOtherStem = otherStems.contains(first);
        const bool isLetterAfter = !isOtherStem && first.isLower() && !stems.contains(first);
        const QString rest = isOtherStem ? word.text.mid(1) : word.text;
        if ((!isOtherStem && !isLetterAfter) || hasDigit(rest))
            continue;
        const QString letters = QString(rest).remove(marksAtEnd);
        const QString next = index + 1 < words.size() ? words[index + 1].text : QString();
        const bool isLone = letters.isEmpty() && !next.isEmpty() && next.front().isLower()
                            && (first != '1' || digitWords == 1);
        const bool isContraction = contraction.match(letters).hasMatch();
        if (letters.isEmpty() ? !isLone
                              : (!letters.front().isLetter() && !isContraction)
                                    || (first == '1' && ordinal.match(letters).hasMatch()))
            continue;
        const FirstLetter drawn = firstLetterOf(pixels, word.box);
        // A word the language knows as it was read, as "Tan", "Fan", "Eve" or "The", is mended
        // only where its first letter is drawn as no such letter draws. A J hooks to the left at
        // its foot, and no serif reaches right there, as an I's does; the bars of an F or an E
        // reach to the right alone, so a bare stem read as either is one whose bars the page
        // lost, and an I only where the word is known with an I alone. Faint ink, as of orange or
        // cyan letters, loses the thin serifs of an I's foot before the wedges of its top, and the
        // I is drawn as a T; but the T of a geometric face, its bar blurred, is drawn as narrow,
        // so a T is taken for an I only where the word is unknown as read and known with an I,
        // and never as the word I before another ("I he" for "The"). The I of an italic face is a
        // bar that leans, with no hook and no bars, which no J, T, F, E or f is; Tesseract reads
        // it as those, or as a slash, before the word's small letters ("fan's", "\\gor's").
        const bool isKnownAsRead = isOtherStem && letters.size() > 1 && isKnown(first + letters);
        const bool isLeaningOnly = leaningOnly.contains(first);
        const bool isDrawnAsI =
            (drawn.shape == StemShape::SerifedI && !isLeaningOnly)
            || (drawn.shape == StemShape::Upright && !QStringLiteral("lJEF").contains(first)
                && !isLeaningOnly)
            || (drawn.shape == StemShape::Upright && QStringLiteral("EF").contains(first)
                && !isKnownAsRead)
            || (drawn.shape == StemShape::BarOnTop && first == 'T' && !isKnownAsRead)
            || (drawn.shape == StemShape::None && !drawn.bounds.isEmpty()
                && QStringLiteral("JTFE").append(leaningOnly).contains(first)
                && (!isLeaningOnly || !letters.isEmpty()) && isSlantedBar(pixels, drawn.bounds));
        if ((index > 0 && words[index - 1].box.right() >= drawn.bounds.left()) || !isDrawnAsI)
            continue;
        const bool isWordAfter = drawn.standsApart && drawn.shape != StemShape::BarOnTop
                                 && !letters.isEmpty() && letters.front().isLetter();
        // A capital as tall as the word's tallest letters, which Tesseract took for part of the
        // sign after the space: the left of a c or an e stands apart too, but lower.
        const QRect& sign = signs.front().box;
        const bool isLeftOut =
            drawn.bounds.top() - word.box.top() <= kMostDrop * drawn.bounds.height()
            && sign.right() > drawn.bounds.right() + kLeastSpace * drawn.bounds.height();
        if (isLetterAfter && !isLeftOut)
            continue;
        if (isWordAfter ? !isWord(letters)
                        : isLetterAfter || !(isLone || isContraction || isIWord(letters)))
            continue;
        const QString i = QStringLiteral("I");
        if (isLetterAfter) {
            QRect& after = word.signs.front().box;
            after.setLeft(std::max(after.left(), drawn.bounds.right() + 1));
            word.signs.insert(word.signs.begin(), {i, drawn.bounds});
        }
        word.signs.front().text = i;
        word.text = (isWordAfter ? i + ' ' : i) + rest;
    }
}

void mendCapitalIByStem(std::vector<Word>& words, const QImage& pixels, int baseline,
                        const IsWord& isWord)
{
    // Of the height of a stem from its top to the baseline: rows above the small letters, below
    // the serifs and the rounded end of a stem.
    constexpr double kFirstRow = 0.08;
    constexpr double kLastRow = 0.22;
    constexpr double kMostDrop = 0.1;        // below the line's tallest stem, of its height
    constexpr double kLeastWidening = 1.08;  // of the small letters' stems, a capital's
    // Of the small letters' stems, the width of the line's sure I for it to judge a stroke by: blur
    // and grain move a stem's width by a few hundredths, so an I less heavy is drawn as an l is,
    // and which of the two a stroke is nearer is the grain's choice.
    constexpr double kLeastCapitalWidening = 1.05;
    constexpr std::size_t kLeastStems = 2;
    // Every word of two letters is known both ways.
    static const QRegularExpression doubtful(R"(^l([aeiou][a-z]+)(?!\p{L}))");
    static const QString ascenders = QStringLiteral("bdhkl");
    struct Stem {
        QRect box;
        int top;
    };
    std::vector<Stem> stems;
    for (const Word& word : words) {
        const bool inDoubt = isInDoubt(word.text, doubtful, isWord);
        for (std::size_t index = inDoubt ? 1 : 0; index < word.signs.size(); ++index) {
            const Sign& sign = word.signs[index];
            if (sign.text.size() != 1 || !ascenders.contains(sign.text.front()))
                continue;
            // Tesseract's box of the second l of "ll" may reach back over the first, and a stem
            // is measured through the darkest pixel of its box: each is measured in the columns
            // that are its own.
            QRect box = sign.box;
            if (index > 0)
                box.setLeft(std::max(box.left(), word.signs[index - 1].box.right() + 1));
            if (!box.isEmpty())
                stems.push_back({box, roughTop(pixels, box)});
        }
    }
    if (stems.size() < kLeastStems)
        return;
    const int tallest = std::ranges::min(stems, {}, &Stem::top).top;
    const int height = baseline - tallest + 1;
    if (height <= 0)
        return;
    const auto widthOf = [&](const QRect& box, int top) {
        return stemWidthOf(pixels, box.left(), box.right(), top + int(kFirstRow * height),
                           top + int(kLastRow * height));
    };
    std::vector<double> widths;
    for (const Stem& stem : stems) {
        if (stem.top - tallest > kMostDrop * height)
            continue;
        if (const std::optional<double> width = widthOf(stem.box, stem.top))
            widths.push_back(*width);
    }
    if (widths.size() < kLeastStems)
        return;
    const double usual = ink::medianOf(widths);
    const std::optional<double> capital = sureCapitalIWidth(
        words, [&](const QRect& box) { return widthOf(box, roughTop(pixels, box)); });
    for (Word& word : words) {
        const QRegularExpressionMatch match = doubtful.match(word.text);
        if (!match.hasMatch() || word.signs.empty()
            || word.signs.front().text != QStringLiteral("l") || !isWord('I' + match.captured(1))
            || !isWord('l' + match.captured(1)))
            continue;
        const QRect& first = word.signs.front().box;
        const int top = roughTop(pixels, first);
        const std::optional<double> width = widthOf(first, top);
        const bool isNearerTheCapital = width && capital
                                        && *capital >= kLeastCapitalWidening * usual
                                        && std::abs(*width - *capital) < std::abs(*width - usual);
        if (width && top - tallest <= kMostDrop * height
            && (isNearerTheCapital || *width >= kLeastWidening * usual)) {
            word.text[0] = 'I';
            word.signs.front().text = QStringLiteral("I");
        }
    }
}

// Tesseract reads a capital I at the start of a word as l, "lan" for "Ian". In many faces the
// capital is a little shorter than an l, which reaches as high as the line's other ascenders. Of
// a word known both ways, a first sign that stops clearly below the highest of the line's
// ascenders, the flat tops of b, d, h, k and l, is an I. Other letters are no measure: the hook of
// an f and the dot of an i may reach higher, and so do the round tops of C, O and S, which stand a
// little above the capitals' height, and in Helvetica's kind above the l too, where the l and the
// I are as tall ("Iain" and "Ia" for "lain" and "la" beside "She" and "Oh"). A word in doubt is
// never its own measure; one that is no word with an I, as "lane", is. At 360 lines the capital
// stops less than a pixel of the film below the l, so the tops are measured to a part of a pixel.
void mendCapitalIByHeight(std::vector<Word>& words, const QImage& pixels, const IsWord& isWord)
{
    constexpr double kLeastDrop = 0.015;  // of the height of the highest ascender's word
    constexpr double kLeastPixels = 0.3;  // below which blur and grain move a top as much
    static const QRegularExpression doubtful(R"(^l[aeiou][a-z]*(?!\p{L}))");
    static const QString ascenders = QStringLiteral("bdhkl");
    double highest = std::numeric_limits<double>::max();
    int bottom = 0;
    const auto measureBy = [&](const QRect& box, int wordBottom) {
        const double top = fineTopOf(pixels, box);
        if (top < highest) {
            highest = top;
            bottom = wordBottom;
        }
    };
    for (const Word& word : words) {
        if (isInDoubt(word.text, doubtful, isWord))
            continue;
        for (const Sign& sign : word.signs) {
            if (sign.text.size() == 1 && ascenders.contains(sign.text.front()))
                measureBy(sign.box, word.box.bottom());
        }
    }
    if (highest == std::numeric_limits<double>::max())
        return;
    const double leastDrop = std::max(kLeastPixels, kLeastDrop * (bottom - highest + 1));
    for (Word& word : words) {
        const QRegularExpressionMatch match = doubtful.match(word.text);
        if (!match.hasMatch())
            continue;
        const std::optional<Stroke> first = firstStrokeOf(pixels, word.box);
        if (first && fineTopOf(pixels, first->bounds) - highest >= leastDrop
            && isWord('I' + match.captured().mid(1)) && isWord(match.captured()))
            word.text[0] = 'I';
    }
}

// In a line without ascenders, as "We met Ian near your car.", only the capitals show how tall an
// I is, and in many faces an l stands a little above them; but in Helvetica's kind an l is as tall
// as the capitals, and in such a face only a stem a little heavier than those of the small letters
// tells an I. So a first stroke is an I where both show: it reaches no higher than the line's
// capitals, and its stem is clearly wider than the stems of the small letters, each measured in
// the rows of the small letters. Where only its height speaks for an I, the picture cannot tell it
// from the l of Helvetica's kind, and the l stays.
void mendCapitalIByCapitals(std::vector<Word>& words, const QImage& pixels, int baseline,
                            const IsWord& isWord)
{
    constexpr double kMostRise = 0.01;       // of its height, of a stroke's top above the capitals
    constexpr double kLeastWidening = 1.05;  // of the small letters' stems, a capital's
    constexpr double kFirstRow = 0.3;        // of the small letters' height, below their top
    constexpr double kLastRow = 0.7;
    constexpr std::size_t kLeastStems = 2;
    static const QRegularExpression doubtful(R"(^l([aeiou][a-z]*)(?!\p{L}))");
    static const QString ascenders = QStringLiteral("bdhklf");
    static const QString smallTops = QStringLiteral("acemnorsuvwxz");
    static const QString smallStems = QStringLiteral("mnrui");
    const auto topOfSign = [&](const QRect& box) {
        const int top = roughTop(pixels, box);
        return topOf(pixels, QRect(QPoint(box.left(), top),
                                   QPoint(box.right(), std::max(top, box.bottom()))));
    };
    std::vector<double> capitalTops;
    std::vector<double> smallLetterTops;
    for (const Word& word : words) {
        const bool inDoubt = isInDoubt(word.text, doubtful, isWord);
        for (std::size_t index = 0; index < word.signs.size(); ++index) {
            const Sign& sign = word.signs[index];
            if (sign.text.size() != 1 || (inDoubt && index == 0))
                continue;
            const QChar letter = sign.text.front();
            if (ascenders.contains(letter))
                return;
            if (letter >= 'A' && letter <= 'Z')
                capitalTops.push_back(topOfSign(sign.box));
            else if (smallTops.contains(letter))
                smallLetterTops.push_back(topOfSign(sign.box));
        }
    }
    if (capitalTops.empty() || smallLetterTops.empty())
        return;
    const double capitals = ink::medianOf(capitalTops);
    const double smallTop = ink::medianOf(smallLetterTops);
    const int firstRow = int(smallTop + kFirstRow * (baseline - smallTop));
    const int lastRow = int(smallTop + kLastRow * (baseline - smallTop));
    const auto widthOf = [&](const QRect& box) {
        return stemWidthOf(pixels, box.left(), box.right(), firstRow, lastRow);
    };
    std::vector<double> widths;
    for (const Word& word : words) {
        const bool inDoubt = isInDoubt(word.text, doubtful, isWord);
        for (std::size_t index = inDoubt ? 1 : 0; index < word.signs.size(); ++index) {
            const Sign& sign = word.signs[index];
            if (sign.text.size() != 1 || !smallStems.contains(sign.text.front()))
                continue;
            if (const std::optional<double> width = widthOf(sign.box))
                widths.push_back(*width);
        }
    }
    if (widths.size() < kLeastStems)
        return;
    const double usual = ink::medianOf(widths);
    for (Word& word : words) {
        const QRegularExpressionMatch match = doubtful.match(word.text);
        if (!match.hasMatch() || word.signs.empty()
            || word.signs.front().text != QStringLiteral("l") || !isWord('I' + match.captured(1))
            || !isWord(match.captured()))
            continue;
        const std::optional<Stroke> stroke = firstStrokeOf(pixels, word.box);
        if (!stroke || !isStem(pixels, stroke->bounds, stroke->bounds.height()))
            continue;
        const double top = topOf(pixels, stroke->bounds);
        const std::optional<double> width = widthOf(stroke->bounds);
        if (capitals - top <= kMostRise * (baseline - top) && width
            && *width >= kLeastWidening * usual) {
            word.text[0] = 'I';
            word.signs.front().text = QStringLiteral("I");
        }
    }
}

void mendCapitalIReadAsSmallI(std::vector<Word>& words, const QImage& pixels,
                              bool lineBeginsSentence, const IsWord& isWord)
{
    constexpr double kLeastRise = 1.2;  // of the small letters' height, an I's stem
    static const QString smallLetters = QStringLiteral("acemnorsuvwxz");
    static const QString stems = QStringLiteral("mnru");
    // The stems of an m, n, r and u are as tall as the small letters; the curves of the others
    // reach as high, but the blur of the next letter may join them, so they measure only a line
    // without stems.
    std::vector<double> stemHeights;
    std::vector<double> curveHeights;
    for (const Word& word : words) {
        for (const Sign& sign : word.signs) {
            if (sign.text.size() != 1 || !smallLetters.contains(sign.text.front()))
                continue;
            const QChar letter = sign.text.front();
            if (const std::optional<FirstStroke> stroke =
                    firstStrokeNearItsDarkest(pixels, sign.box)) {
                if (stems.contains(letter))
                    stemHeights.push_back(stroke->longest);
                else
                    curveHeights.push_back(stroke->height);
            }
        }
    }
    if (stemHeights.empty() && curveHeights.empty())
        return;
    const double smallHeight = ink::medianOf(stemHeights.empty() ? curveHeights : stemHeights);
    static const QRegularExpression pronoun(R"(^i(['’](m|ll|ve|d))?[^\p{L}]*$)");
    static const QRegularExpression marksAtEnd(R"([^\p{L}]+$)");
    static const QString readAsI = QStringLiteral("it");
    QString before;  // the line's text before the word
    for (std::size_t index = 0; index < words.size(); ++index) {
        Word& word = words[index];
        if (index > 0)
            before += words[index - 1].text + ' ';
        if (word.signs.empty() || word.signs.front().text.size() != 1
            || !readAsI.contains(word.signs.front().text.front())
            || !word.text.startsWith(word.signs.front().text))
            continue;
        // Inside a sentence a small i or t begins many words, and only the word I, its
        // contractions and words that the language knows with a capital alone, as names, begin
        // with an I.
        const QChar first = word.text.front();
        const QString letters = word.text.mid(1).remove(marksAtEnd);
        if (!beginsSentenceAfter(before, lineBeginsSentence)
            && !(first == 'i' && pronoun.match(word.text).hasMatch()) && isWord(first + letters))
            continue;
        // A t alone, or one that makes no word with an I, is more likely a letter of the picture
        // or the end of a word whose start was lost than the I of a word.
        if (first == 't' && (letters.isEmpty() || !isWord('I' + letters)))
            continue;
        const std::optional<FirstStroke> stem =
            firstStrokeNearItsDarkest(pixels, word.signs.front().box);
        if (!stem || stem->longest < kLeastRise * smallHeight || stem->isBarred)
            continue;
        if (isWord('l' + letters) && !isWord('I' + letters))
            continue;
        word.text[0] = 'I';
        word.signs.front().text = QStringLiteral("I");
    }
}

}  // namespace vl
