#include "ocr_bridge/second_readings.h"

#include "ocr_bridge/band_bitmap.h"
#include "ocr_bridge/ink.h"
#include "ocr_bridge/shadows.h"
#include "ocr_bridge/shapes.h"
#include "ocr_bridge/text_colour.h"
#include "vl_core/cjk.h"
#include "vl_core/edit_distance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace vl {

namespace {

// How far the band's dimmest channel lies below its brightness, at the median of its pixels: that
// of its ground, which its text covers little of.
int groundSaturationOf(const QImage& luma, const QImage& dimmest)
{
    std::array<qsizetype, 256> counts{};
    for (int y = 0; y < luma.height(); ++y) {
        const uchar* levels = luma.constScanLine(y);
        const uchar* least = dimmest.constScanLine(y);
        for (int x = 0; x < luma.width(); ++x)
            ++counts[std::max(0, levels[x] - least[x])];
    }
    return medianOfCounts(counts);
}

// The lines of a page of levels that holds a band's text bright on black, read as its outlined ink.
Lines outlinedLinesOf(const QImage& levels, OcrEngine& engine, QSize band)
{
    const QImage grey = levels.convertToFormat(QImage::Format_RGB32);
    return readInk(outlinedInk(levels, grey, engine.script()), engine, kWhenOutlined, band)
        .credible;
}

// Sums of a band's levels, and of their squares, over any rectangle of it.
class LevelSums {
public:
    explicit LevelSums(const QImage& luma)
        : width_(luma.width() + 1),
          sums_(std::size_t(width_) * (luma.height() + 1), 0),
          squares_(sums_.size(), 0)
    {
        for (int y = 0; y < luma.height(); ++y) {
            const uchar* levels = luma.constScanLine(y);
            std::int64_t row = 0;
            std::int64_t rowSquares = 0;
            for (int x = 0; x < luma.width(); ++x) {
                row += levels[x];
                rowSquares += levels[x] * levels[x];
                sums_[at(x + 1, y + 1)] = sums_[at(x + 1, y)] + row;
                squares_[at(x + 1, y + 1)] = squares_[at(x + 1, y)] + rowSquares;
            }
        }
    }

    struct Spread {
        double mean = 0;
        double deviation = 0;
    };

    // Of the pixels within `reach` of `x`, `y` that lie in the band.
    Spread around(int x, int y, int reach) const
    {
        const int left = std::max(0, x - reach);
        const int top = std::max(0, y - reach);
        const int right = std::min(width_ - 1, x + reach + 1);
        const int bottom = std::min(int(sums_.size() / width_) - 1, y + reach + 1);
        const auto total = [&](const std::vector<std::int64_t>& of) {
            return double(of[at(right, bottom)] - of[at(left, bottom)] - of[at(right, top)]
                          + of[at(left, top)]);
        };
        const double count = double(right - left) * (bottom - top);
        const double mean = total(sums_) / count;
        return {mean, std::sqrt(std::max(0.0, total(squares_) / count - mean * mean))};
    }

private:
    std::size_t at(int x, int y) const { return std::size_t(y) * width_ + x; }

    int width_;
    std::vector<std::int64_t> sums_;
    std::vector<std::int64_t> squares_;
};

// The band with only what stands above the picture about it kept, each pixel as the mean of it
// and its neighbours, and all else dimmed to black, which rings what is kept as an outline would;
// none where nothing stands so, or so much that the picture is grain.
std::optional<QImage> standingAboveTheGroundOf(const QImage& luma)
{
    constexpr int kGroundReach = 10;     // pixels: past a light stroke and the gap beside it
    constexpr int kLeastStep = 14;       // levels
    constexpr double kMostShare = 0.08;  // of the band, where a subtitle's two lines hold less
    const LevelSums sums(luma);
    QImage kept(luma.size(), QImage::Format_Grayscale8);
    kept.fill(0);
    qsizetype standing = 0;
    for (int y = 0; y < luma.height(); ++y) {
        uchar* out = kept.scanLine(y);
        for (int x = 0; x < luma.width(); ++x) {
            // Single pixels of grain stand above their ground often; a stroke is wider.
            const double level = sums.around(x, y, 1).mean;
            const LevelSums::Spread ground = sums.around(x, y, kGroundReach);
            if (level >= ink::kBright
                && level >= ground.mean + std::max<double>(kLeastStep, ground.deviation)) {
                out[x] = uchar(std::lround(level));
                ++standing;
            }
        }
    }
    if (standing == 0 || double(standing) > kMostShare * double(luma.width()) * luma.height())
        return std::nullopt;
    return kept;
}

// The level below which `share` of the pixels of `image` within `area` lie.
int levelBelow(const QImage& image, const QRect& area, double share)
{
    std::array<qsizetype, 256> counts{};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (const uchar level : std::span(image.constScanLine(y) + area.left(), area.width()))
            ++counts[level];
    }
    return levelOfShare(counts, share);
}

// Softened letters may cover half of their box: its plate is its darkest quarter, which lies close
// to its darkest tenth where the plate is plain.
constexpr double kPlateShare = 0.25;

// Whether the plate of `box` is darker than an outline and plain all along: a translucent box over
// bars of several brightnesses is a plate of as many levels, which no single level parts from its
// letters.
bool isDarkPlate(const QImage& luma, const QRect& box)
{
    constexpr int kMostPlateSpread = 12;
    constexpr int kStrips = 8;
    const int plate = levelBelow(luma, box, kPlateShare);
    if (plate >= ink::kDark || plate - levelBelow(luma, box, 0.1) > kMostPlateSpread)
        return false;
    for (int strip = 0; strip < kStrips; ++strip) {
        const int left = box.left() + box.width() * strip / kStrips;
        const int right = box.left() + box.width() * (strip + 1) / kStrips;
        const QRect part(QPoint(left, box.top()), QPoint(std::max(left, right - 1), box.bottom()));
        if (std::abs(levelBelow(luma, part, kPlateShare) - plate) > kMostPlateSpread)
            return false;
    }
    return true;
}

// The brightest hundredth of a box holds the middle of its letters' strokes: crisp white letters
// reach the brightness of ink there, and their outlined ink reads them.
constexpr double kStrokeShare = 0.99;

// Whether the letters on `box` are softened whole, below the brightness that ink reaches.
bool holdsSoftenedLetters(const QImage& luma, const QRect& box)
{
    return levelBelow(luma, box, kStrokeShare) < ink::kLeastPeak;
}

// A box's edges, softened, are seen a pixel or two beyond its plate, where the picture shows
// through: what is bright and meets the rim of `inside` is the picture's, and is made the plate's.
void clearPictureAtTheRim(QImage& inside)
{
    constexpr int kLeastPictureLevel = 128;
    const std::vector<char> picture = ink::reachedFromTheRim(inside.size(), [&](int x, int y) {
        return inside.constScanLine(y)[x] >= kLeastPictureLevel;
    });
    for (int y = 0; y < inside.height(); ++y) {
        uchar* levels = inside.scanLine(y);
        for (int x = 0; x < inside.width(); ++x) {
            if (picture[std::size_t(y) * inside.width() + x])
                levels[x] = 0;
        }
    }
}

// The inside of `box`, its plate black and its brightest hundredth white: softened letters keep
// their full stops and the dots of their i's.
QImage stretchedWithin(const QImage& luma, const QRect& box)
{
    QImage inside = luma.copy(box);
    const int plate = levelBelow(luma, box, kPlateShare);
    const int bright = levelBelow(luma, box, kStrokeShare);
    if (bright <= plate)
        return inside;
    for (int y = 0; y < inside.height(); ++y) {
        uchar* levels = inside.scanLine(y);
        for (int x = 0; x < inside.width(); ++x)
            levels[x] = uchar(std::clamp((levels[x] - plate) * 255 / (bright - plate), 0, 255));
    }
    clearPictureAtTheRim(inside);
    return inside;
}

// The lines most of whose words the language knows: what a second reading takes from the picture
// alone is seldom words.
Lines withMostlyKnownWords(Lines lines, OcrEngine& engine)
{
    std::erase_if(lines, [&](const RecognizedLine& line) {
        const KnownWords words = knownWordsOf({line}, engine);
        return 2 * words.known <= words.all;
    });
    return lines;
}

Lines knownLinesOfOutlinedInk(const std::optional<InkPages>& ink, OcrEngine& engine, QSize band)
{
    if (!ink)
        return {};
    return withMostlyKnownWords(readInk(*ink, engine, kWhenOutlined, band).credible, engine);
}

// The letters of `text`, in small letters: what two readings of one line share however the
// engine read its marks, its spaces and the case of its letters.
QString smallLettersOf(const QString& text)
{
    QString letters;
    for (const QChar c : text) {
        if (c.isLetter())
            letters.append(c.toLower());
    }
    return letters;
}

}  // namespace

Lines linesOverASmoothGround(const QImage& band, const QImage& luma, OcrEngine& engine)
{
    // Over a dim picture, the brightness of ink parts such text from it already.
    std::array<qsizetype, 256> counts{};
    for (int y = 0; y < luma.height(); ++y) {
        const std::span levels(luma.constScanLine(y), luma.width());
        for (const uchar level : levels)
            ++counts[level];
    }
    if (medianOfCounts(counts) < ink::kBright)
        return {};
    const std::optional<QImage> standing = standingAboveTheGroundOf(luma);
    if (!standing)
        return {};
    Lines lines = outlinedLinesOf(*standing, engine, band.size());
    return withMostlyKnownWords(std::move(lines), engine);
}

Lines linesOnADarkBox(const QImage& luma, OcrEngine& engine, QSize band)
{
    if (engine.script() != Script::Letters)
        return {};
    Lines found;
    for (const QRect& box : boxesSeenIn(luma)) {
        if (!isDarkPlate(luma, box) || !holdsSoftenedLetters(luma, box))
            continue;
        InkPage page = plainInk(stretchedWithin(luma, box));
        page.top += box.top();
        page.left += box.left();
        Lines lines = readInk({page}, engine, kWhenOutlined, band).credible;
        std::erase_if(lines, [&](const RecognizedLine& line) {
            constexpr int kLeastKnownQuarters = 3;
            const KnownWords words = knownWordsOf({line}, engine);
            return words.all == 0 || 4 * words.known < kLeastKnownQuarters * words.all;
        });
        std::ranges::move(lines, std::back_inserter(found));
    }
    return found;
}

Lines linesOverAStrongColour(const QImage& band, const QImage& luma, OcrEngine& engine)
{
    constexpr int kLeastGroundSaturation = 64;
    const QImage dimmest = dimmestChannelOf(band);
    if (groundSaturationOf(luma, dimmest) < kLeastGroundSaturation)
        return {};
    // The channel is judged alone: in the band's colours, the thin strokes took on the ground's
    // hue, as video keeps colour at half the resolution of brightness, and would be left out.
    Lines lines = outlinedLinesOf(dimmest, engine, band.size());
    return withMostlyKnownWords(std::move(lines), engine);
}

Lines linesInTheColourOfLetters(const QImage& band, const QImage& luma, OcrEngine& engine)
{
    return knownLinesOfOutlinedInk(outlinedInkOfLetters(luma, band), engine, band.size());
}

Lines whiteLinesAmongColour(const QImage& band, const QImage& luma, OcrEngine& engine)
{
    return knownLinesOfOutlinedInk(outlinedWhiteInkAmongColour(luma, band), engine, band.size());
}

Lines linesOfTheirHue(const QImage& band, const QImage& luma, OcrEngine& engine)
{
    // Only a picture much of which is as bright as ink hides letters so; over a dim one, their
    // outline or the picture's own dark parts them from it, and the hue of its specks, stretched
    // to the brightness of ink as a faint line is looked at, reads as letters of its own.
    constexpr int kLeastBrightFifths = 1;
    qsizetype bright = 0;
    for (int y = 0; y < luma.height(); ++y) {
        const std::span levels(luma.constScanLine(y), luma.width());
        bright += std::ranges::count_if(levels, [](uchar level) { return level >= ink::kBright; });
    }
    if (5 * bright < kLeastBrightFifths * qsizetype(luma.width()) * luma.height())
        return {};
    const std::optional<QImage> hue = textHueOf(luma, band);
    if (!hue)
        return {};
    Lines lines = outlinedLinesOf(*hue, engine, band.size());
    std::erase_if(lines, [&](const RecognizedLine& line) {
        constexpr int kLeastKnownWords = 2;
        const KnownWords words = knownWordsOf({line}, engine);
        return 2 * words.known <= words.all || words.known < kLeastKnownWords;
    });
    return lines;
}

Lines linesOverTheirSoftShadow(const QImage& band, const QImage& luma, OcrEngine& engine,
                               qsizetype readWholeInk)
{
    const std::optional<QImage> ringed = ink::shadowRingedOf(luma);
    if (!ringed)
        return {};
    if (readWholeInk > 0) {
        qsizetype standing = 0;
        for (int y = 0; y < ringed->height(); ++y) {
            const std::span levels(ringed->constScanLine(y), ringed->width());
            standing +=
                std::ranges::count_if(levels, [](uchar level) { return level >= ink::kBright; });
        }
        constexpr int kLeastMoreInEighths = 10;
        if (8 * standing < kLeastMoreInEighths * readWholeInk)
            return {};
    }
    return outlinedLinesOf(*ringed, engine, band.size());
}

bool readsMoreOverItsShadow(const Lines& shadowed, const Lines& outlined, OcrEngine& engine)
{
    if (engine.script() != Script::Letters) {
        const auto ideographs = [](const Lines& lines) {
            qsizetype count = 0;
            for (const RecognizedLine& line : lines)
                count += std::ranges::count_if(line.text,
                                               [](QChar c) { return isIdeograph(c.unicode()); });
            return count;
        };
        return ideographs(shadowed) > ideographs(outlined);
    }
    const KnownWords over = knownWordsOf(shadowed, engine);
    const KnownWords before = knownWordsOf(outlined, engine);
    return over.known > before.known && over.all - over.known <= before.all - before.known;
}

Lines linesOnAFaintBox(const InkPages& white, const QImage& luma, OcrEngine& engine, QSize band)
{
    if (engine.script() != Script::Letters)
        return {};
    const std::vector<QRect> boxes = ink::faintBoxesOf(luma);
    if (boxes.empty())
        return {};
    Lines lines = readInk(white, engine, kWhenOutlined, band).credible;
    std::erase_if(lines, [&](const RecognizedLine& line) {
        // Tesseract's box of a line may reach a pixel or two past a box padded thinly.
        constexpr int kMostReachPastTheBox = 2;
        const QRect bounds = QRect(line.left, line.top, line.width, line.height)
                                 .adjusted(kMostReachPastTheBox, kMostReachPastTheBox,
                                           -kMostReachPastTheBox, -kMostReachPastTheBox);
        const KnownWords words = knownWordsOf({line}, engine);
        constexpr int kLeastKnownQuarters = 3;
        return std::ranges::none_of(boxes, [&](const QRect& box) { return box.contains(bounds); })
               || words.all == 0 || 4 * words.known < kLeastKnownQuarters * words.all;
    });
    return lines;
}

Lines whiteLinesReadUnsurelyAsOutlined(const InkPages& white, const Lines& unsure,
                                       OcrEngine& engine, QSize band)
{
    // Of a white line that the outlined ink read too, if unsurely.
    constexpr LeastConfidence kWhenVouched{45, 40};
    constexpr int kLeastLetters = 4;
    constexpr int kMostEditsInQuarters = 1;  // of the white line's letters
    Lines vouched;
    for (const RecognizedLine& line : readInk(white, engine, kWhenVouched, band).credible) {
        const QString letters = smallLettersOf(line.text);
        if (letters.size() < kLeastLetters)
            continue;
        // Every line of some letters is vouched for, or none is kept: a white line that is no
        // such line, one with a name the language lacks, say, is most often text too, and the
        // vouched lines alone would be a part of the subtitle, or stand beside its junk.
        if (!isAllKnownWords({line}, engine)
            || std::ranges::none_of(unsure, [&](const RecognizedLine& outlined) {
                   return 4 * editsToARunOf(letters, smallLettersOf(outlined.text))
                          <= kMostEditsInQuarters * letters.size();
               }))
            return {};
        vouched.push_back(line);
    }
    return vouched;
}

}  // namespace vl
