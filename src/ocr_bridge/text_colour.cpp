#include "ocr_bridge/text_colour.h"

#include "ocr_bridge/band_bitmap.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace vl {
namespace {

constexpr int kInkLevel = 172;  // the least brightness of ink
// The colour of text pixels wanders this far, and as far again as a quarter of the text's own
// saturation: at the edge of a letter, the chroma of the outline and of the scenery beyond it
// bleeds in, for video keeps colour at half the resolution of brightness.
constexpr int kNear = 40;
constexpr int kNearPerSaturation = 4;
constexpr double kFairNeutralShare = 1.0 / 3;
constexpr int kTintStep = 8;
constexpr double kFurthestShade = 1.5;

int brightestOf(QRgb pixel)
{
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

int medianOf(std::vector<int>& values)
{
    const auto middle = values.begin() + std::ssize(values) / 2;
    std::ranges::nth_element(values, middle);
    return *middle;
}

int upperQuartileOf(std::vector<int>& values)
{
    const auto at = values.begin() + std::ssize(values) * 3 / 4;
    std::ranges::nth_element(values, at);
    return *at;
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

// How far `pixel` lies from the nearest shade between grey and `text`, or a little beyond: of the
// shapes of the text's colour, the one taken for it may be paler than its neighbours.
int distanceOf(Chroma pixel, Chroma text)
{
    const auto p = channelsOf(pixel);
    const auto t = channelsOf(text);
    const int norm = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
    const double along = norm == 0
                             ? 0
                             : std::clamp(double(p[0] * t[0] + p[1] * t[1] + p[2] * t[2]) / norm,
                                          0.0, kFurthestShade);
    int distance = 0;
    for (std::size_t channel = 0; channel < p.size(); ++channel)
        distance = std::max(distance, int(std::abs(p[channel] - along * t[channel])));
    return distance;
}

bool isOfColour(Chroma pixel, Chroma text)
{
    return distanceOf(pixel, text) <= kNear + saturationOf(text) / kNearPerSaturation;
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
    for (const QPoint at : shape) {
        if (lumaOf(pixelAt(colours, at)) < least)
            continue;
        const auto chroma = channelsOf(chromaOf(pixelAt(colours, at)));
        for (std::size_t channel = 0; channel < chroma.size(); ++channel)
            channels[channel].push_back(chroma[channel]);
    }
    std::array<int, 3> median{};
    for (std::size_t channel = 0; channel < channels.size(); ++channel)
        median[channel] = medianOf(channels[channel]);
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
    const auto weightOf = [&](Chroma text) {
        std::size_t sum = 0;
        for (const auto& [key, tint] : tints)
            sum += isOfColour(tint.first, text) ? tint.second : 0;
        return sum;
    };
    if (total == 0 || double(weightOf({})) >= kFairNeutralShare * double(total))
        return {};
    // Of tints that take in as many shapes, the most saturated takes in its paler shades.
    const auto strength = [&](const auto& tint) {
        return std::pair(weightOf(tint.second.first), saturationOf(tint.second.first));
    };
    return std::ranges::max_element(tints, {}, strength)->second.first;
}

}  // namespace

Chroma textColourOf(const QImage& colours, std::span<const std::span<const QPoint>> shapes)
{
    return colourSharedBy(colours, shapes, Pixels::All);
}

bool isWhiteAtHeart(const QImage& colours, std::span<const std::span<const QPoint>> shapes)
{
    return colourSharedBy(colours, shapes, Pixels::Brightest) == Chroma{};
}

std::vector<char> offColourPixels(const QImage& colours, Chroma text, int least)
{
    std::vector<char> off(std::size_t(colours.width()) * colours.height());
    bool any = false;
    for (int y = 0; y < colours.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < colours.width(); ++x) {
            if (lumaOf(row[x]) >= least && !isOfColour(chromaOf(row[x]), text)) {
                off[std::size_t(y) * colours.width() + x] = true;
                any = true;
            }
        }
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
    for (const auto shape : shapes) {
        const Chroma colour = shape.empty() ? Chroma{} : colourOf(colours, shape);
        if (isOfColour(colour, {}) || !isOfColour(colour, text))
            continue;
        share.pixels += shape.size();
        for (const QPoint at : shape) {
            const QRgb pixel = pixelAt(colours, at);
            if (const int brightest = brightestOf(pixel); brightest >= kInkLevel)
                lightness.push_back(lumaOf(pixel) * 255 / brightest);
        }
    }
    if (!lightness.empty())
        share.lightness = medianOf(lightness);
    return share;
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

}  // namespace vl
