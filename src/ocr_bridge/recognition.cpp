#include "ocr_bridge/recognition.h"

#include "ocr_bridge/band_bitmap.h"
#include "ocr_bridge/ink_reading.h"
#include "ocr_bridge/second_readings.h"
#include "ocr_bridge/shadows.h"
#include "ocr_bridge/shapes.h"
#include "ocr_bridge/stems.h"
#include "ocr_bridge/text_colour.h"
#include "ocr_bridge/words.h"
#include "vl_core/cjk.h"
#include "vl_core/edit_distance.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <array>
#include <span>

namespace vl {
namespace {

constexpr QChar kFieldSeparator(0x1F);
constexpr int kSmallWordHeight = 20;
constexpr QSize kSmallBand(480, 60);
constexpr int kRetryScale = 2;
constexpr int kMaxImageDimension = 10'000;

constexpr LeastConfidence kWhenShadowed{60, 55};

// A bar of the picture is read as surely as 一, and no answer is a single stroke, nor a line most
// of whose ideographs are single strokes: the tiers of snow on pines, or drifts of white ground,
// read so ("一一一 -一一一一.全王一一"), where a line of speech seldom holds more than half
// ("一一对应").
bool isSingleStroke(QChar c)
{
    static const QString kSingleStrokes = QStringLiteral("一丨丶丿乀乁乙乚亅");
    return kSingleStrokes.contains(c);
}

// The most ideographs of `ideographs` that one phrase said twice or more in a row covers: "快走" in
// "快走快走快走啊", "谢" in "谢谢谢谢谢谢你".
qsizetype longestRepeat(const QString& ideographs)
{
    qsizetype longest = 0;
    for (qsizetype phrase = 1; 2 * phrase <= ideographs.size(); ++phrase) {
        for (qsizetype start = 0; start + 2 * phrase <= ideographs.size(); ++start) {
            qsizetype times = 1;
            while (start + (times + 1) * phrase <= ideographs.size()
                   && QStringView(ideographs).sliced(start + times * phrase, phrase)
                          == QStringView(ideographs).sliced(start, phrase))
                ++times;
            if (times >= 2)
                longest = std::max(longest, times * phrase);
        }
    }
    return longest;
}

// Rows of white shapes edged in dark, as pines laden with snow, read as a line of a few simple
// signs over and over in no order ("人人.全一一一公全全"). Speech repeats a sign or a phrase too,
// but in a row, over most of the line ("快走快走快走啊", "不不不不不要", "妈妈妈妈你看"), or parted
// by the marks of its clauses ("我等了又等，等了又等"); a sentence of six ideographs or more holds
// more different ones than repeated.
bool isFewSignsRepeated(const QString& text)
{
    constexpr qsizetype kLeastIdeographs = 6;
    static const QString kClauseMarks = QStringLiteral("，。？！；");
    if (std::ranges::any_of(text, [](QChar c) { return kClauseMarks.contains(c); }))
        return false;
    QString ideographs;
    for (const QChar c : text)
        if (isIdeograph(c.unicode()))
            ideographs.append(c);
    if (ideographs.size() < kLeastIdeographs)
        return false;
    const auto distinct = QSet<QChar>(ideographs.begin(), ideographs.end()).size();
    return 2 * distinct <= ideographs.size() && 2 * longestRepeat(ideographs) <= ideographs.size();
}

int letterCount(const QString& text)
{
    return int(std::ranges::count_if(text, [](QChar c) { return c.isLetter(); }));
}

// The columns of the ink of a page's rows from `top` to `bottom`, from the first to the last.
std::optional<std::pair<int, int>> inkColumnsOf(const QImage& pixels, int top, int bottom)
{
    std::optional<std::pair<int, int>> columns;
    for (int y = std::max(top, 0); y <= std::min(bottom, pixels.height() - 1); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            if (row[x] >= stems::kSeen)
                continue;
            columns = columns ? std::pair(std::min(columns->first, x), std::max(columns->second, x))
                              : std::pair(x, x);
        }
    }
    return columns;
}

// A subtitle of the word I alone, as an answer ("I?", "I!"), is one upright stroke that Tesseract
// reads as I, l, | or 1, and it is read fairly surely: with no word about it, in a face whose I
// is a bare stroke, less surely than a line of words of outlined ink ("I?" at 58 in Open Sans at
// 720 lines). A bar of the picture is read so too, but stands taller than a line of a subtitle
// does, or reaches beyond the page's one line, or is no stem of a letter: a capital stands in less
// than a quarter of the band, as a subtitle's two lines and the space about them fill it. A post
// or a pole as short and as bright may stand anywhere in the picture, but a subtitle is set in the
// middle of it: a line of one stroke elsewhere is scenery.
constexpr float kLeastConfidenceOfALoneCapitalI = 45;

// Outlined or shadowed ink, not white ink alone nor a line among scenery, vouches for the stroke
// so far.
float leastOfALoneCapitalI(LeastConfidence least)
{
    return least.letters <= kWhenOutlined.letters
               ? std::min(least.letters, kLeastConfidenceOfALoneCapitalI)
               : least.letters;
}

std::optional<QString> loneCapitalIOf(const RecognizedLine& line, const InkPage& page, QSize band)
{
    constexpr double kMostHeight = 0.25;     // of the band's
    constexpr double kMostOffCentre = 0.05;  // of the band's width, as unequal margins shift it
    static const QRegularExpression loneStroke(R"(^[Il|1]([?!.…]*)$)");
    const QRegularExpressionMatch match = loneStroke.match(line.text.simplified());
    if (!match.hasMatch() || !page.isOneLine)
        return std::nullopt;
    const int top = line.top - page.top;
    const std::optional<std::pair<int, int>> columns =
        inkColumnsOf(page.pixels, top, top + line.height - 1);
    if (!columns
        || std::abs(page.left + (columns->first + columns->second) / 2.0 - band.width() / 2.0)
               > kMostOffCentre * band.width())
        return std::nullopt;
    const std::optional<stems::Stroke> stroke =
        stems::firstStrokeOf(page.pixels, QRect(0, top, page.pixels.width(), line.height));
    if (!stroke || stroke->bounds.height() > kMostHeight * band.height())
        return std::nullopt;
    if (stems::isBarredCapitalI(page.pixels, stroke->bounds))
        return 'I' + match.captured(1);
    if (!stems::isStem(page.pixels, stroke->bounds, stroke->bounds.height()))
        return std::nullopt;
    const stems::StemShape shape = stems::shapeOf(page.pixels, stroke->bounds);
    if (shape != stems::StemShape::Upright && shape != stems::StemShape::SerifedI)
        return std::nullopt;
    return 'I' + match.captured(1);
}

// A page of ideographs that is not one line holds scenery beside the text, or scenery alone, as a
// maze of bright cells, each outlined by the dark ones beside it. Tesseract reads such a page as
// more lines than a subtitle holds, and a stroke-like few signs of one ("上上", "上下") as surely
// as the lines of a subtitle among scenery. Pale cells ringed by dark are found as many short rows
// apart, each a page of its own, and a few signs of one ("oe", "Fy", "中区") pass for a word just
// as surely. So where the pages of the ink hold more lines than a subtitle does, or a page of
// ideographs alone does, a line of fewer than four ideographs, or of fewer letters than a short
// sentence holds, counts only where it is read as surely as white ink.
bool mayBeScenery(const InkPage& page, const Lines& lines, qsizetype linesOfInk,
                  const OcrEngine& engine)
{
    return (engine.script() == Script::Ideographs && !page.isOneLine
            && std::ssize(lines) > kMostLinesOfASubtitle)
           || linesOfInk > kMostLinesOfASubtitle;
}

bool isShortAmongScenery(const RecognizedLine& line, qsizetype ideographs)
{
    constexpr int kLeastIdeographsAmongScenery = 4;
    constexpr int kLeastLettersAmongScenery = 6;
    return ideographs > 0 ? ideographs < kLeastIdeographsAmongScenery
                          : letterCount(line.text) < kLeastLettersAmongScenery;
}

// A subtitle in two languages sets its line of ideographs over the same words in letters, smaller,
// close under it and about the same middle. Over a busy picture a short line of ideographs is held
// to the confidence of white ink, as a stray few signs of scenery are, and any line of them may be
// read less surely than its letters: a reply of two or three ideographs ("好吧", "我饿了") was lost
// so, and only its translation read. The line of letters under it vouches for it, as the picture's
// own shapes seldom stand so in pairs: it is held to the confidence of a shadowed line instead.
bool standsOverItsTranslation(const RecognizedLine& line, std::span<const RecognizedLine> lines)
{
    constexpr double kLeastHeightShare = 0.3;  // of the ideographs' line, a translation's height
    constexpr double kMostHeightShare = 1.0;
    constexpr int kLeastLetters = 2;
    constexpr int kLeastSureTranslation = 40;  // below it, letters read out of a busy picture
    const auto ideographsOf = [](const RecognizedLine& each) {
        return std::ranges::count_if(each.text, [](QChar c) { return isIdeograph(c.unicode()); });
    };
    if (ideographsOf(line) == 0 || letterCount(line.text) != ideographsOf(line))
        return false;
    const double middle = line.left + line.width / 2.0;
    const int bottom = line.top + line.height;
    return std::ranges::any_of(lines, [&](const RecognizedLine& other) {
        const int gap = other.top - bottom;
        return ideographsOf(other) == 0 && letterCount(other.text) >= kLeastLetters
               && other.confidence >= kLeastSureTranslation
               && other.height >= kLeastHeightShare * line.height
               && other.height < kMostHeightShare * line.height && 2 * gap >= -other.height
               && gap <= line.height
               && std::abs(other.left + other.width / 2.0 - middle) <= line.height;
    });
}

}  // namespace

Reading readInk(const InkPages& drawn, OcrEngine& engine, LeastConfidence least, QSize band)
{
    const InkPages pages = ink::withoutBlots(ink::withoutBoxesOfALattice(drawn, band.width()));
    std::vector<Lines> linesOfPages;
    qsizetype linesOfInk = 0;
    bool lineAboveIsOpen = false;
    for (const InkPage& page : pages) {
        // The picture's grain is not read, but would read as more lines than a subtitle holds.
        linesOfPages.push_back(page.isGrain ? Lines()
                                            : engine.recognizeLines(page, lineAboveIsOpen));
        const Lines& read = linesOfPages.back();
        lineAboveIsOpen = engine.isEnglish() && !read.empty() && !page.isGrain
                          && leavesSentenceOpen(read.back().text);
        linesOfInk += page.isGrain ? kMostLinesOfASubtitle + 1 : std::ssize(linesOfPages.back());
    }
    Lines allLines;
    for (const Lines& lines : linesOfPages)
        std::ranges::copy(lines, std::back_inserter(allLines));
    Reading reading;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const InkPage& page = pages[index];
        Lines& lines = linesOfPages[index];
        const bool amongScenery = mayBeScenery(page, lines, linesOfInk, engine);
        for (RecognizedLine& line : lines) {
            const auto ideographs =
                std::ranges::count_if(line.text, [](QChar c) { return isIdeograph(c.unicode()); });
            LeastConfidence leastHere =
                amongScenery && isShortAmongScenery(line, ideographs) ? kWhenWhite : least;
            if (!amongScenery && ideographs > 0 && standsOverItsTranslation(line, allLines))
                leastHere.ideographs = std::min(leastHere.ideographs, kWhenShadowed.ideographs);
            const auto strokes = std::ranges::count_if(line.text, isSingleStroke);
            if (engine.isEnglish() && linesOfInk == 1 && !page.runsOn
                && line.confidence >= leastOfALoneCapitalI(leastHere)) {
                if (std::optional<QString> i = loneCapitalIOf(line, page, band)) {
                    line.text = *i;
                    reading.credible.push_back(std::move(line));
                    continue;
                }
            }
            const bool isCredible =
                letterCount(line.text) < 2
                    ? ideographs == 1 && line.confidence >= kLeastConfidenceOfALoneIdeograph
                          && strokes == 0
                    : (2 * strokes <= ideographs || ideographs == 0)
                          && !isFewSignsRepeated(line.text)
                          && line.confidence
                                 >= (ideographs > 0 ? leastHere.ideographs : leastHere.letters);
            if (isCredible && !page.lacksLetters && !page.runsOn && page.leavesOutLetters)
                reading.gapped.push_back(line);
            if (isCredible && !page.lacksLetters)
                (page.runsOn ? reading.cut : reading.credible).push_back(std::move(line));
            else if (letterCount(line.text) >= 2)
                reading.unsure.push_back(std::move(line));
        }
    }
    return reading;
}

namespace {

// Scenery read alone as two or three small letters ("ag", "ae", "sof"), or as words of them that
// begin with a small one ("a I", "i Il"), passes Tesseract's dictionary, which takes nearly any
// word so short; a subtitle so short starts with a capital, or carries a mark, as "No.", "OK",
// "Hey", "I am" and "Oh!" do.
constexpr int kLongestBareWord = 3;

bool isBareWordOfSmallLetters(const RecognizedLine& line)
{
    const QString text = line.text.simplified();
    const int letters = letterCount(text);
    return letters >= 2 && letters <= kLongestBareWord && text.front().isLower()
           && std::ranges::all_of(text, [](QChar c) { return c.isLetter() || c == u' '; });
}

void mend(Lines& lines, OcrEngine& engine)
{
    for (std::size_t index = 0; index < lines.size(); ++index)
        lines[index].text = engine.mended(lines[index].text.simplified(), index == 0,
                                          index > 0 ? lines[index - 1].text : QString());
}

qsizetype signCount(const Lines& lines)
{
    qsizetype count = 0;
    for (const RecognizedLine& line : lines)
        count += std::ranges::count_if(line.text, [](QChar c) { return !c.isSpace(); });
    return count;
}

QString signsOf(const Lines& lines)
{
    QString signs;
    for (const RecognizedLine& line : lines)
        std::ranges::copy_if(line.text, std::back_inserter(signs),
                             [](QChar c) { return !c.isSpace(); });
    return signs;
}

// Whether `whole` holds more signs than `part`, and most of those of `part` among them. The sign
// at which a part was cut lay half over the patch, and is often misread: it is not counted.
bool readsMoreOf(const Lines& whole, const Lines& part)
{
    constexpr int kMostMissedShare = 3;  // one in three of the part's signs
    const QString more = signsOf(whole);
    const QString less = signsOf(part);
    if (more.size() <= less.size())
        return false;
    const auto missed = editDistances(less, more).back().back() - (more.size() - less.size());
    return kMostMissedShare * (missed - 1) <= less.size();
}

// Whether two pages draw nearly the same dark pixels in the same places of the band.
bool drawsTheSameInk(const InkPage& a, const InkPage& b)
{
    constexpr int kDark = 128;
    constexpr double kLeastSharedInk = 0.95;
    const auto isDark = [](const InkPage& page, int x, int y) {
        x -= page.left;
        y -= page.top;
        return x >= 0 && y >= 0 && x < page.pixels.width() && y < page.pixels.height()
               && page.pixels.constScanLine(y)[x] < kDark;
    };
    const QRect ofA(QPoint(a.left, a.top), a.pixels.size());
    const QRect ofB(QPoint(b.left, b.top), b.pixels.size());
    const QRect place = ofA.united(ofB);
    const QRect common = ofA.intersected(ofB);
    const auto areaOf = [](const QRect& rect) {
        return std::int64_t{rect.width()} * rect.height();
    };
    if (double(areaOf(common)) < kLeastSharedInk * double(areaOf(place)))
        return false;
    std::int64_t shared = 0;
    std::int64_t either = 0;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        for (int x = place.left(); x <= place.right(); ++x) {
            const bool inA = isDark(a, x, y);
            const bool inB = isDark(b, x, y);
            shared += inA && inB;
            either += inA || inB;
        }
    }
    return double(shared) >= kLeastSharedInk * double(either);
}

// Whether `again` is `before` drawn again, page for page. Which lines a reading keeps depends on
// all its pages, so a part of them is not the same reading.
bool isInkAgain(const InkPages& again, const InkPages& before)
{
    return again.size() == before.size() && std::ranges::all_of(again, [&](const InkPage& page) {
               return std::ranges::any_of(
                   before, [&](const InkPage& other) { return drawsTheSameInk(page, other); });
           });
}

}  // namespace

KnownWords knownWordsOf(const Lines& lines, OcrEngine& engine)
{
    static const QRegularExpression ends(R"(^[^\p{L}]+|[^\p{L}]+$)");
    KnownWords words;
    for (const RecognizedLine& line : lines) {
        for (QString word : line.text.split(' ', Qt::SkipEmptyParts)) {
            word.remove(ends);
            if (word.isEmpty())
                continue;
            ++words.all;
            words.known += engine.isWord(word);
        }
    }
    return words;
}

bool isAllKnownWords(const Lines& lines, OcrEngine& engine)
{
    const KnownWords words = knownWordsOf(lines, engine);
    return words.all > 0 && words.known == words.all;
}

namespace {

// The ink of the pages, in pixels.
qsizetype inkOf(const InkPages& pages)
{
    constexpr int kDark = 128;
    qsizetype ink = 0;
    for (const InkPage& page : pages) {
        for (int y = 0; y < page.pixels.height(); ++y) {
            const std::span levels(page.pixels.constScanLine(y), page.pixels.width());
            ink += std::ranges::count_if(levels, [](uchar level) { return level < kDark; });
        }
    }
    return ink;
}

// The ideographs of the lines but for bars, 一, 二, 三 and other single strokes, as stripes of the
// picture read.
qsizetype ideographsBeyondBarsOf(const Lines& lines)
{
    return std::ranges::count_if(signsOf(lines), [](QChar c) {
        return isIdeograph(c.unicode()) && !isSingleStroke(c) && c != u'二' && c != u'三';
    });
}

// Whether the lines are one of a few ideographs, fewer than a sentence holds.
bool isFewIdeographs(const Lines& lines)
{
    constexpr int kLeastIdeographsOfASentence = 4;
    return lines.size() == 1 && ideographsBeyondBarsOf(lines) < kLeastIdeographsOfASentence;
}

// Tesseract's confidence in the lines, weighted by their signs.
float confidenceOf(const Lines& lines)
{
    float weighted = 0;
    qsizetype signs = 0;
    for (const RecognizedLine& line : lines) {
        weighted += line.confidence * float(line.text.size());
        signs += line.text.size();
    }
    return signs == 0 ? 0 : weighted / float(signs);
}

// The white ink of a band is mostly scenery where the outlined ink holds no line, so only the
// outlined ink's lines are kept as unsure. A maze of bright cells, each outlined by the dark ones
// beside it, joins a line of ideographs into a row as tall as the band, of which Tesseract reads a
// stray few characters surely. The white ink there holds the line alone, and is read too: the
// reading of more signs is kept. So it is where an outlined line runs on into a patch of picture
// as bright as its text, over which white text with a shadow still shows; a line that the white
// ink does not read more of is only part of the subtitle, and unsure. The part of a line of
// ideographs read surely vouches for the white ink that holds it, which is held to the confidence
// of outlined ink; white letters read so among a bright, detailed picture take in its specks as
// signs, and are held to that of white text.
Reading linesOfOneColour(const QImage& band, const QImage& luma, OcrEngine& engine)
{
    const InkPages outlined = outlinedInk(luma, band, engine.script());
    Reading reading = readInk(outlined, engine, kWhenOutlined, band.size());
    // A hairline face in an outline thicker than its strokes, over grain, is read again without the
    // grain that clings to the rim of its outline, where the line as it stands reads nothing
    // surely: small print whose outline is shallower than that would lose letters so. Only a line
    // that lies amid such a rim, as its ink found already, is read again: a busy picture without a
    // line reads nothing surely in every band, and its cells are not enclosed so deeply.
    if (engine.script() == Script::Letters && reading.credible.empty() && reading.cut.empty()
        && std::ranges::any_of(outlined, &InkPage::amidRimOfOutline)) {
        Reading within = readInk(outlinedInk(luma, band, engine.script(), Rim::Dropped), engine,
                                 kWhenOutlined, band.size());
        if (!within.credible.empty() || !within.cut.empty())
            reading = std::move(within);
    }
    // A line whose ink left out bright letters that no outline rings reads surely without them
    // ("B ing t1e so p" for "Bring the soap"). Its white ink holds them: where that reads more of
    // the line, held to the confidence of the outlined ink that it stands for, it is the line.
    if (engine.script() == Script::Letters && reading.cut.empty() && !reading.gapped.empty()) {
        Lines white =
            readInk(whiteInk(luma, engine.script(), band), engine, kWhenOutlined, band.size())
                .credible;
        if (readsMoreOf(white, reading.gapped))
            reading.credible = std::move(white);
    }
    if (engine.script() == Script::Letters && reading.credible.empty() && reading.cut.empty())
        reading.credible = linesInTheColourOfLetters(band, luma, engine);
    if (engine.script() == Script::Letters && reading.credible.empty() && reading.cut.empty())
        reading.credible = whiteLinesAmongColour(band, luma, engine);
    const bool isAmongScenery =
        engine.script() == Script::Ideographs
        && std::ranges::any_of(outlined, [](const InkPage& page) { return !page.isOneLine; });
    // A thin outline, scaled down, is a seam a pixel wide that a bright picture breaks wherever it
    // meets the strokes: only a few ideographs of the line, or pieces of it, stay ringed and are
    // read surely ("的人" of "今天的天气真不错！"), as the rest of the strokes join the picture.
    // Its white ink holds far more ink than the outlined ink then, where that of a ringed line
    // lies within its outlined ink. There the white ink is read too, held to the confidence of
    // outlined ink as a cut line's is, and kept where it reads a sentence, four ideographs or
    // more, bars not counted (stripes of the picture read as 一 and 二), and more of them than the
    // outlined ink did. Pieces of strokes, each ringed, read as a few ideographs, or as a sentence
    // of other characters whose shapes they share ("网改竺吧" of "我们一起去公园散步吧。"), which
    // Tesseract is less sure of than of the whole line: a sentence stands where it is read as
    // surely as the white ink reads its line, for the white ink beside it may take in cells of the
    // picture as bright and read the line otherwise. Among scenery, the white ink is read below as
    // it is.
    if (engine.script() == Script::Ideographs && reading.cut.empty() && !isAmongScenery
        && !reading.credible.empty()) {
        constexpr double kMostRingedShare = 0.75;  // of the white ink
        InkPages white = whiteInk(luma, engine.script(), band);
        if (double(inkOf(outlined)) < kMostRingedShare * double(inkOf(white))) {
            Lines lines = readInk(white, engine, kWhenOutlined, band.size()).credible;
            if (ideographsBeyondBarsOf(lines) > ideographsBeyondBarsOf(reading.credible)
                && !isFewIdeographs(lines)
                && (isFewIdeographs(reading.credible)
                    || confidenceOf(lines) > confidenceOf(reading.credible)))
                reading.credible = std::move(lines);
        }
    }
    if (!reading.cut.empty()) {
        const LeastConfidence least =
            engine.script() == Script::Ideographs ? kWhenOutlined : kWhenWhite;
        Lines white =
            readInk(whiteInk(luma, engine.script(), band), engine, least, band.size()).credible;
        if (readsMoreOf(white, reading.cut)) {
            reading.credible = std::move(white);
            reading.cut.clear();
        }
    } else if (Lines shadowed = linesOverTheirSoftShadow(
                   band, luma, engine,
                   !reading.credible.empty()
                           && (engine.script() != Script::Letters
                               || isAllKnownWords(reading.credible, engine))
                       ? inkOf(outlined)
                       : 0);
               !shadowed.empty()
               && (reading.credible.empty()
                   || readsMoreOverItsShadow(shadowed, reading.credible, engine))) {
        reading.credible = std::move(shadowed);
    } else if (reading.credible.empty() || isAmongScenery) {
        // Letters that cast a shadow darker than any of the picture's own are text, and their
        // white ink is held to the confidence of outlined ink. So are ideographs whose thin
        // outline the picture broke, where the outlined ink held no line and no scenery: read
        // whole in their white ink, a line of them is less sure than white text alone is, and
        // surer than the picture's own shapes, read as a few signs.
        const bool castsAShadow =
            (engine.script() == Script::Letters || (reading.credible.empty() && !isAmongScenery))
            && ink::shadowOffsetOf(luma);
        const LeastConfidence least = !castsAShadow                        ? kWhenWhite
                                      : engine.script() == Script::Letters ? kWhenOutlined
                                                                           : kWhenShadowed;
        // Over a maze whose walls are as white as the text, the ground rings every wall as an
        // outline does, and the white ink is the outlined ink again, a page as large as the band:
        // read again, it would give what the outlined ink gave, held to as high a confidence.
        const InkPages whitePages = whiteInk(luma, engine.script());
        Lines white = isInkAgain(whitePages, outlined)
                          ? Lines()
                          : readInk(whitePages, engine, least, band.size()).credible;
        if (castsAShadow && engine.script() == Script::Ideographs) {
            const Lines read = white;
            std::erase_if(white, [&](const RecognizedLine& line) {
                return isFewIdeographs({line}) && line.confidence < kWhenWhite.ideographs
                       && !standsOverItsTranslation(line, read);
            });
        }
        if (white.empty() && least.letters > kWhenOutlined.letters
            && !isInkAgain(whitePages, outlined))
            white = linesOnAFaintBox(whitePages, luma, engine, band.size());
        if (white.empty() && engine.script() == Script::Letters
            && least.letters > kWhenOutlined.letters && !reading.unsure.empty()
            && !isInkAgain(whitePages, outlined))
            white =
                whiteLinesReadUnsurelyAsOutlined(whitePages, reading.unsure, engine, band.size());
        if (reading.credible.empty() || signCount(white) > signCount(reading.credible))
            reading.credible = std::move(white);
    }
    // The inside of a dark box, read as it stands, stands for the band's lines where it reads more
    // words that the language knows: a line read whole otherwise is read as well so, and the
    // softened rim of a letter may add a sign of its own ("Ils" for "Is").
    if (engine.script() == Script::Letters && reading.cut.empty()) {
        Lines boxed = linesOnADarkBox(luma, engine, band.size());
        if (!boxed.empty()
            && knownWordsOf(boxed, engine).known > knownWordsOf(reading.credible, engine).known)
            reading.credible = std::move(boxed);
    }
    // White letters whose thin, soft edge is all that parts them from a ground of a strong colour
    // as bright as they are, as yellow or cyan is, join the ground where it is so bright, and the
    // ink holds only the part of the line over the rest of the picture ("ay out of here?"): a
    // sure reading of a part. So does pale text without an outline over a bright, smooth picture
    // that reaches nearly the text's brightness in places ("r unde the flo"). The dimmest channel
    // parts the whole line from the strong colour, and what stands above the smooth picture about
    // it is the line there: where either reads the line, or much more of it than the ink did, the
    // part among it, its reading is the line. A part lacks a good share of the line's signs: a
    // sign or two more or less ("imill", "I ate") is only another reading of the same line.
    const auto readsMuchMoreOf = [](const Lines& whole, const Lines& part) {
        constexpr int kMostQuartersOfAPart = 3;  // of the line's signs
        return 4 * signCount(part) <= kMostQuartersOfAPart * signCount(whole)
               && readsMoreOf(whole, part);
    };
    if (engine.script() == Script::Letters && reading.cut.empty()) {
        Lines strong = linesOverAStrongColour(band, luma, engine);
        if (reading.credible.empty() || readsMuchMoreOf(strong, reading.credible))
            reading.credible = std::move(strong);
    }
    if (engine.script() == Script::Letters && reading.credible.empty() && reading.cut.empty())
        reading.credible = linesOfTheirHue(band, luma, engine);
    if (engine.script() == Script::Letters && reading.cut.empty()) {
        Lines smooth = linesOverASmoothGround(band, luma, engine);
        if (reading.credible.empty() || readsMuchMoreOf(smooth, reading.credible))
            reading.credible = std::move(smooth);
    }
    std::ranges::move(reading.cut, std::back_inserter(reading.unsure));
    mend(reading.credible, engine);
    mend(reading.unsure, engine);
    if (engine.script() == Script::Letters && reading.credible.size() == 1
        && isBareWordOfSmallLetters(reading.credible.front())) {
        reading.unsure.push_back(std::move(reading.credible.front()));
        reading.credible.clear();
    }
    return reading;
}

// A band of two lines of two colours, one above the other, is read as two bands, each line in its
// own colour: judged in one, the band loses the other line. The two stand where each reads a line
// and together they read more than the band did as it stands.
Reading subtitleLines(const QImage& band, OcrEngine& engine)
{
    // The cut is sought with the luma the band is read in, so that both take the band's outlined
    // shapes as found once.
    const QImage luma = lumaOf(band);
    const std::optional<int> cut = cutBetweenColoursOf(luma, band, engine.script());
    Reading whole = linesOfOneColour(band, luma, engine);
    if (!cut)
        return whole;
    const auto linesOfPart = [&](int top, int height) {
        const QImage part = band.copy(0, top, band.width(), height);
        return linesOfOneColour(part, lumaOf(part), engine);
    };
    Reading upper = linesOfPart(0, *cut);
    Reading lower = linesOfPart(*cut, band.height() - *cut);
    if (upper.credible.empty() || lower.credible.empty()
        || signCount(upper.credible) + signCount(lower.credible) <= signCount(whole.credible))
        return whole;
    for (RecognizedLine& line : lower.credible)
        line.top += *cut;
    std::ranges::move(lower.credible, std::back_inserter(upper.credible));
    upper.unsure.clear();
    return upper;
}

bool isSmall(const Lines& lines, QSize band)
{
    std::vector<int> heights;
    for (const RecognizedLine& line : lines)
        std::ranges::copy_if(line.wordHeights, std::back_inserter(heights), std::identity());
    if (heights.empty())
        return band.width() < kSmallBand.width() || band.height() < kSmallBand.height();
    std::ranges::sort(heights);
    return heights[heights.size() / 2] < kSmallWordHeight;
}

// Whether `a` reads better than `b`, in letters: the language knows a larger share of its words,
// or as large a share, and Tesseract is surer of it. Its dictionary knows many a short run of
// letters that is no word, as "wil" or "arp". In ideographs, `a` holds more of them: over a night
// strewn with small cells, the cells that the enlarging blurs into the strokes of small Chinese
// leave only a stray character or a part of the line read surely.
bool readsBetter(const Lines& a, const Lines& b, OcrEngine& engine)
{
    if (engine.script() != Script::Letters) {
        const auto ideographs = [](const Lines& lines) {
            return std::ranges::count_if(signsOf(lines),
                                         [](QChar c) { return isIdeograph(c.unicode()); });
        };
        return ideographs(a) > ideographs(b);
    }
    const KnownWords ofA = knownWordsOf(a, engine);
    const KnownWords ofB = knownWordsOf(b, engine);
    const std::int64_t knownOfA = std::int64_t{ofA.known} * ofB.all;
    const std::int64_t knownOfB = std::int64_t{ofB.known} * ofA.all;
    return knownOfA > knownOfB || (knownOfA == knownOfB && confidenceOf(a) > confidenceOf(b));
}

QString recognitionText(const Lines& lines, QSize bitmap, const QString& suffix = {})
{
    const auto fraction = [](int pixels, int of) {
        return QString::number(std::max(pixels, 0) / double(std::max(of, 1)), 'f', 4)
               + kFieldSeparator;
    };
    QStringList written;
    for (RecognizedLine line : lines) {
        const QString text = line.text.replace(kFieldSeparator, ' ').replace('|', 'I').simplified();
        written.append(fraction(line.top, bitmap.height()) + fraction(line.height, bitmap.height())
                       + fraction(line.left, bitmap.width()) + fraction(line.width, bitmap.width())
                       + text + suffix);
    }
    return written.join('\n');
}

QString recognitionText(const Reading& reading, QSize bitmap)
{
    if (!reading.credible.empty())
        return recognitionText(reading.credible, bitmap);
    return recognitionText(reading.unsure, bitmap, kFieldSeparator + QStringLiteral("?"));
}

// A brief line of a few letters, as "It is.", gives Tesseract little to go by, and at the size of
// most subtitles it reads the letters rightly but seldom surely; the same letters twice as large it
// reads surely. But enlarged, a few letters of scenery may be read surely too: the larger reading
// counts where the language knows all of its words.
bool isFewLettersReadUnsurely(const Reading& reading)
{
    constexpr int kMostLettersOfAFew = 8;
    return reading.credible.empty() && reading.unsure.size() == 1
           && letterCount(reading.unsure.front().text) <= kMostLettersOfAFew;
}

}  // namespace

// Small print, and a line of a few letters read unsurely, are read again at twice the size, where
// Tesseract tells its letters apart better and is surer of them. But the enlarging blurs a
// hairline a pixel wide, sharp at first, below the brightness of ink, and its letters fall apart
// into signs that make no words: the first reading is kept where it reads better.
QString recognizeBandWithRetry(const QImage& band, OcrEngine& engine)
{
    const auto forget = qScopeGuard(&forgetOutlinedShapes);
    Reading first = subtitleLines(band, engine);
    const QSize doubled = band.size() * kRetryScale;
    const bool isSmallPrint = isSmall(first.credible, band.size());
    const bool isFewLetters = engine.script() == Script::Letters && isFewLettersReadUnsurely(first);
    if ((isSmallPrint || isFewLetters)
        && std::max(doubled.width(), doubled.height()) <= kMaxImageDimension) {
        const Reading second = subtitleLines(
            band.scaled(doubled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), engine);
        if (!second.credible.empty() && (isSmallPrint || isAllKnownWords(second.credible, engine))
            && !readsBetter(first.credible, second.credible, engine))
            return recognitionText(second, doubled);
        // A lone ideograph this small is flat, as 一 is, and so is a bar of the picture; but
        // only the real one is read again at twice the size.
        std::erase_if(first.credible, isLoneIdeograph);
    }
    return recognitionText(first, band.size());
}

QString recognizePlainBitmap(const QImage& bitmap, OcrEngine& engine)
{
    return recognitionText(engine.recognizeLines(plainInk(lumaOf(bitmap))), bitmap.size());
}

}  // namespace vl
