#include "ocr_bridge/rings.h"

#include <algorithm>
#include <span>

namespace vl::ink {
namespace {

// The darkest pixel that each side of a shape's edge meets within the outline's reach, short of
// the shape itself.
std::vector<int> darkestBesideOf(const Luma& luma, const Shape& shape)
{
    const ShapeMask mask(shape);
    std::vector<int> darkest;
    for (const QPoint at : shape.pixels) {
        for (const QPoint side : kSides) {
            if (!luma.contains(at + side) || luma.at(at + side) >= shape.level)
                continue;
            int least = 255;
            for (int step = 1; step <= kOutlineReach && luma.contains(at + step * side); ++step) {
                if (mask.contains(at + step * side)) {
                    least = -1;
                    break;
                }
                least = std::min(least, luma.at(at + step * side));
            }
            if (least >= 0)
                darkest.push_back(least);
        }
    }
    std::ranges::sort(darkest);
    return darkest;
}

struct Ringed {
    int ring = 0;
    std::size_t pixels = 0;
    int peak = 0;
};

// The middle of the shapes' peaks.
int middlePeakOf(std::span<const Ringed> ringed)
{
    std::vector<int> peaks;
    for (const Ringed& shape : ringed)
        peaks.push_back(shape.peak);
    return peaks.empty() ? 0 : medianOf(peaks);
}

// The ring below which half the pixels of `ringed`, sorted by ring, lie.
int middleRingOf(std::span<const Ringed> ringed)
{
    std::size_t all = 0;
    for (const Ringed& shape : ringed)
        all += shape.pixels;
    std::size_t seen = 0;
    for (const Ringed& shape : ringed) {
        seen += shape.pixels;
        if (2 * seen >= all)
            return shape.ring;
    }
    return 0;
}

// Whether a tenth of the band or more lies between `least` and `most`, as a picture's ground does,
// and the outline of a subtitle never.
bool isGroundOfBand(const Luma& luma, int least, int most)
{
    constexpr int kLeastGroundTenths = 1;
    qsizetype ground = 0;
    for (int y = 0; y < luma.rect().height(); ++y) {
        for (int x = 0; x < luma.rect().width(); ++x) {
            const int level = luma.at({x, y});
            ground += level >= least && level <= most;
        }
    }
    return 10 * ground
           >= kLeastGroundTenths * qsizetype(luma.rect().width()) * luma.rect().height();
}

}  // namespace

void dropShapesRingedByThePicture(const Luma& luma, std::vector<Shape>& shapes)
{
    // Levels by which a ring of the picture is lighter than the outline's, at least: the blur of a
    // ground of cells a few pixels across, scaled up, dims the dark between two walls.
    constexpr int kLeastRingGap = 12;
    constexpr int kRingGapsToCut = 3;  // the cut lies a third of the way from the outline's ring
    constexpr std::size_t kLeastRingedLetters = 3;
    // The walls of such a picture are nearly as white as the text; the cells of a coloured maze,
    // or a maze under coloured light, are dimmer, and their own colours part them from the text.
    constexpr int kNearWhite = 230;
    constexpr double kLeastRingedShare = 0.8;  // of a shape's edge, as an outline rings a letter
    std::vector<std::vector<int>> darkest;
    std::vector<Ringed> ringed;
    for (const Shape& shape : shapes) {
        darkest.push_back(darkestBesideOf(luma, shape));
        const std::vector<int>& beside = darkest.back();
        ringed.push_back(
            {beside.empty() ? 0 : beside[beside.size() / 2], shape.pixels.size(), shape.peak});
    }
    std::ranges::sort(ringed, {}, &Ringed::ring);
    const int common = middleRingOf(ringed);
    const auto lighter = std::ranges::find_if(
        ringed, [&](const Ringed& shape) { return shape.ring + kLeastRingGap > common; });
    if (std::size_t(lighter - ringed.begin()) < kLeastRingedLetters
        || middlePeakOf(std::span(lighter, ringed.end())) < kNearWhite
        || !isGroundOfBand(luma, common - kLeastRingGap, common + kLeastRingGap))
        return;
    const int outline = middleRingOf(std::span(ringed.begin(), lighter));
    if (outline > kLeastRingGap)
        return;
    const int cut = outline + (common - outline) / kRingGapsToCut;
    std::vector<Shape> kept;
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        const std::vector<int>& beside = darkest[index];
        const auto ringedSides = std::ranges::upper_bound(beside, cut) - beside.begin();
        if (double(ringedSides) >= kLeastRingedShare * double(beside.size()))
            kept.push_back(std::move(shapes[index]));
    }
    shapes = std::move(kept);
}

}  // namespace vl::ink
