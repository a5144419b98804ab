#include "ocr_bridge/text_colour.h"

#include "ocr_bridge/band_bitmap.h"
#include "ocr_bridge/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>

namespace vl {
namespace {

constexpr int kInkLevel = 172;  // the least brightness of ink
// The colour of text pixels wanders this far, and as far again as a quarter of the text's own
// saturation: at the edge of a letter, the chroma of the outline and of the scenery beyond it
// bleeds in, for video keeps colour at half the resolution of brightness.
constexpr int kNear = 40;
// A stroke whose colour blends with the ground's keeps a share of its own white: its tint is at
// most this share as saturated as the ground.
constexpr double kMostBlendedSaturation = 3.0 / 4;
constexpr int kNearPerSaturation = 4;
constexpr double kFairNeutralShare = 1.0 / 3;
constexpr int kTintStep = 8;
constexpr double kFurthestShade = 1.5;
// How far the brightness inside a coloured stroke wanders above the level that a tenth of its
// pixels reach: the grain of the picture and of its coding. A pale ground above that is told from
// a stroke by its colour too: it is less than half as saturated, though the chroma of the strokes
// round a gap of a pixel or two bleeds into it, for video keeps colour at half the resolution of
// brightness.
constexpr int kStrokeGrain = 12;
constexpr int kPalerShare = 2;

int brightestOf(QRgb pixel)
{
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

int upperQuartileOf(std::vector<int>& values)
{
    const auto at = values.begin() + std::ssize(values) * 3 / 4;
    std::ranges::nth_element(values, at);
    return *at;
}

// The level that the brightest tenth of `values` reach; they are reordered.
int upperTenthOf(std::vector<int>& values)
{
    const auto at = values.begin() + (std::ssize(values) - 1) * 9 / 10;
    std::ranges::nth_element(values, at);
    return *at;
}

// The median brightness of all the pixels of `colours`: that of a band's ground, which its text
// covers little of.
int medianLevelOf(const QImage& colours)
{
    std::array<qsizetype, 256> counts{};
    for (int y = 0; y < colours.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x)
            ++counts[lumaOf(row[x])];
    }
    return medianOfCounts(counts);
}

Chroma chromaOf(QRgb pixel)
{
    const int level = lumaOf(pixel);
    const int scale = std::max(level, kInkLevel);
    return {(qRed(pixel) - level) * 255 / scale, (qGreen(pixel) - level) * 255 / scale,
            (qBlue(pixel) - level) * 255 / scale};
}

std::array<int, 3> channelsOf(Chroma chroma)
{
    return {chroma.red, chroma.green, chroma.blue};
}

int saturationOf(Chroma chroma)
{
    return std::abs(std::ranges::max(channelsOf(chroma), {}, [](int c) { return std::abs(c); }));
}

// How far a pixel of channels `p` lies from the nearest shade between grey and a text of channels
// `t`, or a little beyond: of the shapes of the text's colour, the one taken for it may be paler
// than its neighbours. `norm` is t·t, `dot` p·t.
int distanceAlong(const std::array<int, 3>& p, const std::array<int, 3>& t, int norm, int dot)
{
    const double along = norm == 0 ? 0 : std::clamp(double(dot) / norm, 0.0, kFurthestShade);
    int distance = 0;
    for (std::size_t channel = 0; channel < p.size(); ++channel)
        distance = std::max(distance, int(std::abs(p[channel] - along * t[channel])));
    return distance;
}

int dotOf(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

int distanceOf(Chroma pixel, Chroma text)
{
    const auto p = channelsOf(pixel);
    const auto t = channelsOf(text);
    return distanceAlong(p, t, dotOf(t, t), dotOf(p, t));
}

// Whether pixels are of a text's colour, told of many pixels against one text: what belongs to the
// text alone is worked out once. The one rule serves the choice of the text's colour, its share of
// the band and its ink alike: were a hue wholly away from a saturated colour taken in while that
// colour is chosen, a bright orange ground round pale blue letters would be chosen for the
// letters' colour, and the letters then left out as off it.
class OfColour {
public:
    explicit OfColour(Chroma text)
        : text_(channelsOf(text)),
          norm_(dotOf(text_, text_)),
          nearest_(kNear + saturationOf(text) / kNearPerSaturation)
    {}

    bool operator()(Chroma pixel) const { return (*this)(pixel, saturationOf(pixel)); }

    // `saturation` is that of `pixel`.
    bool operator()(Chroma pixel, int saturation) const
    {
        const auto p = channelsOf(pixel);
        const int dot = dotOf(p, text_);
        return distanceAlong(p, text_, norm_, dot) <= nearest_ && !isOfAnotherHue(dot, saturation);
    }

private:
    // Whether the pixel is tinted beyond the wandering of grey towards a hue that holds none of
    // the text's. What bleeds into a stroke's edge mixes the hue of the scenery and of the outline
    // with the stroke's own, so it never lies wholly away from it; the margin that a saturated
    // colour earns for that bleed would take in a pale magenta beside yellow text.
    bool isOfAnotherHue(int dot, int saturation) const
    {
        return norm_ != 0 && dot <= 0 && saturation > kNear;
    }

    std::array<int, 3> text_;
    int norm_;
    int nearest_;
};

bool isOfColour(Chroma pixel, Chroma text)
{
    return OfColour(text)(pixel);
}

const QRgb& pixelAt(const QImage& colours, QPoint at)
{
    return reinterpret_cast<const QRgb*>(colours.constScanLine(at.y()))[at.x()];
}

// Which of a shape's pixels tell its colour: all of them, or its brightest quarter.
enum class Pixels { All, Brightest };

// Channel by channel, the median of the shape's pixels, or of its brightest quarter, which the blur
// of its edge moves little.
Chroma colourOf(const QImage& colours, std::span<const QPoint> shape, Pixels which = Pixels::All)
{
    int least = 0;
    if (which == Pixels::Brightest) {
        std::vector<int> levels;
        for (const QPoint at : shape)
            levels.push_back(lumaOf(pixelAt(colours, at)));
        least = upperQuartileOf(levels);
    }
    std::array<std::vector<int>, 3> channels;
    for (std::vector<int>& channel : channels)
        channel.reserve(shape.size());
    for (const QPoint at : shape) {
        if (lumaOf(pixelAt(colours, at)) < least)
            continue;
        const auto chroma = channelsOf(chromaOf(pixelAt(colours, at)));
        for (std::size_t channel = 0; channel < chroma.size(); ++channel)
            channels[channel].push_back(chroma[channel]);
    }
    std::array<int, 3> median{};
    for (std::size_t channel = 0; channel < channels.size(); ++channel)
        median[channel] = ink::medianOf(channels[channel]);
    return {median[0], median[1], median[2]};
}

Chroma colourSharedBy(const QImage& colours, std::span<const std::span<const QPoint>> shapes,
                      Pixels which)
{
    // Shapes of about the same colour weigh together, by their size.
    std::map<std::tuple<int, int, int>, std::pair<Chroma, std::size_t>> tints;
    std::size_t total = 0;
    for (const auto shape : shapes) {
        if (shape.empty())
            continue;
        const Chroma colour = colourOf(colours, shape, which);
        auto& [tint, weight] =
            tints[{colour.red / kTintStep, colour.green / kTintStep, colour.blue / kTintStep}];
        if (weight == 0)
            tint = colour;
        weight += shape.size();
        total += shape.size();
    }
    // A busy picture gives thousands of tints, each weighed against all the others: they are
    // weighed from a flat list, and each once.
    struct Weighed {
        Chroma tint;
        int saturation;
        std::size_t weight;
    };
    std::vector<Weighed> weighed;
    weighed.reserve(tints.size());
    for (const auto& [key, tint] : tints)
        weighed.push_back({tint.first, saturationOf(tint.first), tint.second});
    const auto weightOf = [&](Chroma text) {
        const OfColour ofText(text);
        std::size_t sum = 0;
        for (const Weighed& each : weighed)
            sum += ofText(each.tint, each.saturation) ? each.weight : 0;
        return sum;
    };
    if (total == 0 || double(weightOf({})) >= kFairNeutralShare * double(total))
        return {};
    // Of tints that take in as many shapes, the most saturated takes in its paler shades; of
    // those as strong, the first.
    std::optional<std::pair<std::size_t, int>> strongest;
    Chroma chosen;
    for (const Weighed& each : weighed) {
        const std::pair strength(weightOf(each.tint), each.saturation);
        if (!strongest || strength > *strongest) {
            strongest = strength;
            chosen = each.tint;
        }
    }
    return chosen;
}

// How a pixel's channels stand above or below its brightness, unscaled: the hue of a dark pixel.
std::array<int, 3> tintOf(QRgb pixel)
{
    const int level = lumaOf(pixel);
    return {qRed(pixel) - level, qGreen(pixel) - level, qBlue(pixel) - level};
}

// The pixels of a ground of a deep, pure colour, as the purple or the blue of a test card: dark, of
// a hue at least twice as strong as their brightness, among as many such pixels around them. The
// dark rim where an outline blurs into pale scenery is tinted too, but thin, and a dark ground of
// a greyish hue, as navy, is no purer than the pale things of the picture over it.
std::vector<char> deepGroundOf(const QImage& colours)
{
    constexpr int kDarkGround = 90;
    constexpr int kLeastTint = 24;
    constexpr int kReach = 2;
    const int width = colours.width();
    const int height = colours.height();
    std::vector<char> deep(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int level = lumaOf(row[x]);
            const auto tint = tintOf(row[x]);
            const int strongest = std::ranges::max(tint, {}, [](int c) { return std::abs(c); });
            deep[std::size_t(y) * width + x] =
                level < kDarkGround && std::abs(strongest) >= std::max(kLeastTint, 2 * level);
        }
    }
    std::vector<char> ground(deep.size());
    for (int y = kReach; y < height - kReach; ++y) {
        for (int x = kReach; x < width - kReach; ++x) {
            if (!deep[std::size_t(y) * width + x])
                continue;
            int around = 0;
            for (int dy = -kReach; dy <= kReach; ++dy) {
                for (int dx = -kReach; dx <= kReach; ++dx)
                    around += deep[std::size_t(y + dy) * width + x + dx];
            }
            ground[std::size_t(y) * width + x] = 2 * around > (2 * kReach + 1) * (2 * kReach + 1);
        }
    }
    return ground;
}

// The pixels of a deep ground, and how many of them lie within a stroke's reach of each pixel:
// most of a band has none so near, and a pixel there is never the ground's bleed.
class DeepGround {
public:
    static constexpr int kBleedReach = 4;

    explicit DeepGround(const QImage& colours)
        : width_(colours.width()),
          height_(colours.height()),
          deep_(deepGroundOf(colours)),
          counts_(std::size_t(width_ + 1) * (height_ + 1))
    {
        for (int y = 0; y < height_; ++y) {
            int inRow = 0;
            for (int x = 0; x < width_; ++x) {
                inRow += deep_[std::size_t(y) * width_ + x] ? 1 : 0;
                counts_[countAt(x + 1, y + 1)] = counts_[countAt(x + 1, y)] + inRow;
            }
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool isDeep(std::size_t at) const { return deep_[at] != 0; }

    // Whether any pixel of the ground lies within the reach of `at`, the band's edge cutting it.
    bool isNear(QPoint at) const
    {
        const int left = std::max(at.x() - kBleedReach, 0);
        const int right = std::min(at.x() + kBleedReach, width_ - 1);
        const int top = std::max(at.y() - kBleedReach, 0);
        const int bottom = std::min(at.y() + kBleedReach, height_ - 1);
        return counts_[countAt(right + 1, bottom + 1)] - counts_[countAt(left, bottom + 1)]
                   - counts_[countAt(right + 1, top)] + counts_[countAt(left, top)]
               > 0;
    }

private:
    std::size_t countAt(int x, int y) const { return std::size_t(y) * (width_ + 1) + x; }

    int width_;
    int height_;
    std::vector<char> deep_;
    std::vector<int> counts_;  // of deep pixels above and left of each corner
};

// Whether a pixel is of the text's colour but for the colour of a deep ground beside it, which
// bleeds into a thin stroke: video keeps colour at half the resolution of brightness, and a band
// scaled up from a small picture spreads it further, so the strokes of white text a pixel or two
// wide over a deep purple take on its hue. Such a pixel is pale, tinted no more than twice as far
// as the text's colour wanders, and towards the hue of the deep ground within a stroke's reach.
bool isBleedOfTheGround(const QImage& colours, const DeepGround& deepGround, QPoint at, Chroma text)
{
    constexpr int kReach = DeepGround::kBleedReach;
    constexpr double kLeastLikeness = 0.9;  // of the two tints' directions, as a cosine
    const Chroma chroma = chromaOf(pixelAt(colours, at));
    if (distanceOf(chroma, text) > 2 * (kNear + saturationOf(text) / kNearPerSaturation)
        || !deepGround.isNear(at))
        return false;
    const auto tint = channelsOf(chroma);
    const auto of = channelsOf(text);
    const std::array<int, 3> away{tint[0] - of[0], tint[1] - of[1], tint[2] - of[2]};
    double awayNorm = 0;
    for (const int channel : away)
        awayNorm += double(channel) * channel;
    for (int y = std::max(at.y() - kReach, 0);
         y <= std::min(at.y() + kReach, deepGround.height() - 1); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = std::max(at.x() - kReach, 0);
             x <= std::min(at.x() + kReach, deepGround.width() - 1); ++x) {
            if (!deepGround.isDeep(std::size_t(y) * deepGround.width() + x))
                continue;
            const auto ground = tintOf(row[x]);
            double dot = 0;
            double groundNorm = 0;
            for (std::size_t channel = 0; channel < away.size(); ++channel) {
                dot += double(away[channel]) * ground[channel];
                groundNorm += double(ground[channel]) * ground[channel];
            }
            if (dot >= kLeastLikeness * std::sqrt(awayNorm * groundNorm))
                return true;
        }
    }
    return false;
}

// Marks in `off` the ground seen within the outline of coloured text over a picture only a little
// brighter than the strokes, `strokeLevel` bright, which the grain of both hides from a pixel's own
// brightness. The ground in a counter or in a gap where the outlines of two strokes meet is a
// patch of pixels that want the text's colour, cut off from the strokes by the outline, and some
// of them are as bright as the ground: nearer its level, `ground`, than the strokes'. The stem of
// a small character that the outline round it robbed of its colour is such a patch too, but no
// brighter than the other strokes. Patches are told apart whole, for the grain of a pixel or two
// is as wide as the gap between the two levels.
void markGroundWithinOutline(const QImage& colours, Chroma text, int least, int strokeLevel,
                             int ground, std::vector<char>& off)
{
    const int width = colours.width();
    const auto indexOf = [width](QPoint at) { return std::size_t(at.y()) * width + at.x(); };
    std::vector<char> wanting(off.size());
    for (int y = 0; y < colours.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            wanting[indexOf({x, y})] =
                lumaOf(row[x]) >= least
                && kPalerShare * saturationOf(chromaOf(row[x])) < saturationOf(text);
        }
    }
    const int between = (strokeLevel + ground + 1) / 2;
    std::vector<QPoint> patch;
    std::vector<int> levels;
    for (int y = 0; y < colours.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            if (!wanting[indexOf({x, y})])
                continue;
            // Each patch is gathered once: its pixels no longer count as wanting.
            patch.assign({QPoint(x, y)});
            wanting[indexOf({x, y})] = false;
            for (std::size_t next = 0; next < patch.size(); ++next) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint near = patch[next] + QPoint(dx, dy);
                        if (colours.rect().contains(near) && wanting[indexOf(near)]) {
                            wanting[indexOf(near)] = false;
                            patch.push_back(near);
                        }
                    }
                }
            }
            levels.clear();
            for (const QPoint at : patch)
                levels.push_back(lumaOf(pixelAt(colours, at)));
            if (upperTenthOf(levels) > between) {
                for (const QPoint at : patch)
                    off[indexOf(at)] = true;
            }
        }
    }
}

// Whether a pixel of `colours` at least `least` bright is of a colour that white text is not.
// Only such a pixel is off the colour of white text: no ground is paler than white, and a dim
// ground is flagged only where such a pixel is. A page of levels, as a band's brightness or one of
// its channels is, holds none, and it is told so without the work of weighing each pixel against
// its ground.
bool holdsBrightPixelsOffWhite(const QImage& colours, int least)
{
    const OfColour ofWhite(Chroma{});
    for (int y = 0; y < colours.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            if (lumaOf(row[x]) >= least && !ofWhite(chromaOf(row[x])))
                return true;
        }
    }
    return false;
}

}  // namespace

Chroma textColourOf(const QImage& colours, std::span<const std::span<const QPoint>> shapes)
{
    return colourSharedBy(colours, shapes, Pixels::All);
}

bool isSameColour(Chroma a, Chroma b)
{
    return isOfColour(a, b) && isOfColour(b, a);
}

bool isWhiteAtHeart(const QImage& colours, std::span<const std::span<const QPoint>> shapes)
{
    return colourSharedBy(colours, shapes, Pixels::Brightest) == Chroma{};
}

std::vector<char> offColourPixels(const QImage& colours, Chroma text, int least, int strokeLevel,
                                  int dimLeast)
{
    if (text == Chroma{} && !holdsBrightPixelsOffWhite(colours, least))
        return {};
    std::vector<char> off(std::size_t(colours.width()) * colours.height());
    const DeepGround deepGround(colours);
    // Only where the band's own ground is paler than the strokes: over a dark picture, what is
    // brighter than text taken for coloured may be white text among bright scenery of that colour.
    const int brightest = text == Chroma{} || strokeLevel + kStrokeGrain >= 255
                                  || medianLevelOf(colours) <= strokeLevel + kStrokeGrain
                              ? 255
                              : strokeLevel + kStrokeGrain;
    bool any = false;
    for (int y = 0; y < colours.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            const int level = lumaOf(row[x]);
            const Chroma chroma = chromaOf(row[x]);
            const bool isPaleGround =
                level > brightest && kPalerShare * saturationOf(chroma) < saturationOf(text);
            if (level >= least
                && (isPaleGround
                    || (!isOfColour(chroma, text)
                        && !isBleedOfTheGround(colours, deepGround, {x, y}, text)))) {
                off[std::size_t(y) * colours.width() + x] = kBrightOffColour;
                any = true;
            } else if (level < least && level >= dimLeast && !isOfColour(chroma, text)
                       && !isBleedOfTheGround(colours, deepGround, {x, y}, text)) {
                off[std::size_t(y) * colours.width() + x] = kDimGround;
            }
        }
    }
    // Over a ground no brighter than the strokes, any patch near its level is near theirs too.
    if (const int ground = medianLevelOf(colours); ground > strokeLevel) {
        markGroundWithinOutline(colours, text, least, strokeLevel, ground, off);
        any = any || std::ranges::find(off, kBrightOffColour) != off.end();
    }
    if (!any)
        off.clear();
    return off;
}

ColourShare shareOf(const QImage& colours, std::span<const std::span<const QPoint>> shapes,
                    Chroma text)
{
    ColourShare share;
    std::vector<int> lightness;
    std::vector<int> levels;
    for (const auto shape : shapes) {
        const Chroma colour = shape.empty() ? Chroma{} : colourOf(colours, shape);
        if (isOfColour(colour, {}) || !isOfColour(colour, text))
            continue;
        share.pixels += shape.size();
        for (const QPoint at : shape) {
            const QRgb pixel = pixelAt(colours, at);
            if (const int brightest = brightestOf(pixel); brightest >= kInkLevel) {
                lightness.push_back(lumaOf(pixel) * 255 / brightest);
                levels.push_back(lumaOf(pixel));
            }
        }
    }
    if (!lightness.empty()) {
        share.lightness = ink::medianOf(lightness);
        share.strokeLevel = upperTenthOf(levels);
    }
    return share;
}

bool isTintedBy(QRgb pixel, QRgb ground)
{
    const Chroma own = chromaOf(pixel);
    const Chroma beside = chromaOf(ground);
    return saturationOf(beside) > kNear && distanceOf(own, beside) <= kNear
           && saturationOf(own) <= kMostBlendedSaturation * saturationOf(beside);
}

int levelOfShare(const std::array<qsizetype, 256>& counts, double share)
{
    const auto least =
        qsizetype(share * double(std::reduce(counts.begin(), counts.end(), qsizetype(0))));
    qsizetype seen = 0;
    for (int level = 0; level < 256; ++level) {
        seen += counts[level];
        if (seen > least)
            return level;
    }
    return 255;
}

QImage inkChannelOf(const QImage& colours)
{
    // Text of a colour is at full strength in its brightest channel, as pure blue is; a channel
    // short of this is a deep colour's, or the blur of one.
    constexpr int kLeastFullChannel = 225;
    QImage peaks(colours.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < colours.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        std::transform(row, row + colours.width(), peaks.scanLine(y), [](QRgb pixel) {
            const int brightest = brightestOf(pixel);
            return brightest >= kLeastFullChannel ? brightest
                                                  : std::min(brightest, 3 * lumaOf(pixel) / 2);
        });
    }
    return peaks;
}

QImage brightestChannelOf(const QImage& colours)
{
    QImage peaks(colours.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < colours.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        std::transform(row, row + colours.width(), peaks.scanLine(y), brightestOf);
    }
    return peaks;
}

QImage dimmestChannelOf(const QImage& colours)
{
    QImage dimmest(colours.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < colours.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        std::transform(row, row + colours.width(), dimmest.scanLine(y), [](QRgb pixel) {
            return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
        });
    }
    return dimmest;
}

}  // namespace vl
