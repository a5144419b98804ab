#include "ocr_bridge/rings.h"

#include <algorithm>
#include <limits>
#include <span>

namespace vl::ink {
namespace {

// What a side of a shape's edge meets within the outline's reach, short of the shape itself: the
// darkest pixel, and the first other shape on the way, if any.
struct Side {
    int darkest = 255;
    int facing = -1;
};

// Which of `shapes` each pixel of the band is, or -1.
std::vector<int> shapeOfEachPixel(const Luma& luma, std::span<const Shape* const> shapes)
{
    std::vector<int> shapeOf(std::size_t(luma.rect().width()) * luma.rect().height(), -1);
    for (int index = 0; index < std::ssize(shapes); ++index) {
        for (const QPoint at : shapes[index]->pixels)
            shapeOf[std::size_t(at.y()) * luma.rect().width() + at.x()] = index;
    }
    return shapeOf;
}

// The sides of a shape's edge, sorted from the darkest.
std::vector<Side> sidesOf(const Luma& luma, const std::vector<int>& shapeOf, int index,
                          const Shape& shape)
{
    const ShapeMask mask(shape);
    std::vector<Side> sides;
    for (const QPoint at : shape.pixels) {
        for (const QPoint side : kSides) {
            if (!luma.contains(at + side) || luma.at(at + side) >= shape.level)
                continue;
            Side found;
            for (int step = 1; step <= kOutlineReach && luma.contains(at + step * side); ++step) {
                const QPoint to = at + step * side;
                if (mask.contains(to)) {
                    found.darkest = -1;
                    break;
                }
                const int other = shapeOf[std::size_t(to.y()) * luma.rect().width() + to.x()];
                if (other >= 0 && other != index && found.facing < 0)
                    found.facing = other;
                found.darkest = std::min(found.darkest, luma.at(to));
            }
            if (found.darkest >= 0)
                sides.push_back(found);
        }
    }
    std::ranges::sort(sides, {}, &Side::darkest);
    return sides;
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

std::size_t pixelsOf(std::span<const Ringed> ringed)
{
    std::size_t all = 0;
    for (const Ringed& shape : ringed)
        all += shape.pixels;
    return all;
}

std::size_t area(const QRect& rect)
{
    return std::size_t(rect.width()) * rect.height();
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

// A line set on a translucent box is ringed by the box where the box lies over a bright part of
// the picture, and by the dark where it lies over a dark one: its letters there are ringed more
// lightly than the rest, as the walls of a maze are. But a maze's walls fill the band, where such
// letters stand on a box whose edges are seen, within the rows of the letters ringed by the dark,
// as the letters of one line do, but for their tails and accents, which may reach beyond those of
// the letters over the dark.
bool isOneLineOnABox(const Luma& luma, std::span<const Shape* const> shapes,
                     const std::vector<bool>& byPicture)
{
    constexpr int kMostReachBeyond = 2;  // parts of the line's height: a tail or an accent
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    bool anyOfThePicture = false;
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        if (byPicture[index]) {
            anyOfThePicture = true;
            continue;
        }
        top = std::min(top, shapes[index]->bounds.top());
        bottom = std::max(bottom, shapes[index]->bounds.bottom());
    }
    if (!anyOfThePicture || top > bottom)
        return false;
    const int slack = (bottom - top + 1) / kMostReachBeyond;
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        const QRect& bounds = shapes[index]->bounds;
        if (byPicture[index]
            && (bounds.top() < top - slack || bounds.bottom() > bottom + slack
                || !luma.isWithinABox(bounds)))
            return false;
    }
    return true;
}

}  // namespace

std::vector<bool> ringedByThePicture(const Luma& luma, std::span<const Shape* const> shapes,
                                     Script script)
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
    // The blur between two strokes of a small ideograph lightens the outline there by as much as
    // that, and a ground about as dark rings the picture's walls as the outline rings the text.
    constexpr int kLeastStrokeRingGap = 2 * kLeastRingGap;
    // Of the band, what the walls of such a maze cover at least. Those ringed by the ground cover a
    // fifth to a third of it, grown by any rule; cells of another automaton, whose thin strokes
    // the ring would take from the text, an eighth, and bright cells strewn over a dark picture,
    // among which the strokes of the text count as many, a twentieth.
    constexpr std::size_t kLeastWallSixths = 1;
    const std::vector<int> shapeOf = shapeOfEachPixel(luma, shapes);
    std::vector<std::vector<Side>> sides;
    std::vector<Ringed> ringed;
    for (int index = 0; index < std::ssize(shapes); ++index) {
        sides.push_back(sidesOf(luma, shapeOf, index, *shapes[index]));
        const std::vector<Side>& beside = sides.back();
        ringed.push_back({beside.empty() ? 0 : beside[beside.size() / 2].darkest,
                          shapes[index]->pixels.size(), shapes[index]->peak});
    }
    std::ranges::sort(ringed, {}, &Ringed::ring);
    const int common = middleRingOf(ringed);
    const auto lighter = std::ranges::find_if(
        ringed, [&](const Ringed& shape) { return shape.ring + kLeastRingGap > common; });
    if (std::size_t(lighter - ringed.begin()) < kLeastRingedLetters
        || middlePeakOf(std::span(lighter, ringed.end())) < kNearWhite
        || !isGroundOfBand(luma, common - kLeastRingGap, common + kLeastRingGap))
        return std::vector<bool>(shapes.size());
    const int outline = middleRingOf(std::span(ringed.begin(), lighter));
    if (outline > kLeastRingGap
        || (script == Script::Ideographs
            && (common - outline < kLeastStrokeRingGap
                || kLeastWallSixths * area(luma.rect())
                       > 6 * pixelsOf(std::span(lighter, ringed.end())))))
        return std::vector<bool>(shapes.size());
    const int cut = outline + (common - outline) / kRingGapsToCut;
    // A stroke of an ideograph faces the character's other strokes across gaps that blur fills
    // with a dark no deeper than the picture's: its sides that face a stroke ringed by the outline
    // tell nothing, and of the rest, those that face a stroke farther off than the outline's reach
    // take a smaller share. A wall of the picture that meets the text faces it so too, and its
    // ground on its other sides.
    constexpr int kMostStrokeRounds = 3;
    constexpr double kLeastRingedStrokeShare = 0.65;
    const double least = script == Script::Ideographs ? kLeastRingedStrokeShare : kLeastRingedShare;
    std::vector<bool> byPicture(shapes.size());
    const auto judge = [&](bool besideStrokes) {
        bool changed = false;
        for (std::size_t index = 0; index < shapes.size(); ++index) {
            if (besideStrokes && !byPicture[index])
                continue;
            std::size_t judged = 0;
            std::size_t ringedSides = 0;
            for (const Side& side : sides[index]) {
                if (besideStrokes && side.facing >= 0 && !byPicture[side.facing])
                    continue;
                ++judged;
                ringedSides += side.darkest <= cut;
            }
            const bool isPicture = judged > 0 && double(ringedSides) < least * double(judged);
            changed = changed || isPicture != byPicture[index];
            byPicture[index] = isPicture;
        }
        return changed;
    };
    judge(false);
    for (int round = 0; script == Script::Ideographs && round < kMostStrokeRounds; ++round) {
        if (!judge(true))
            break;
    }
    if (isOneLineOnABox(luma, shapes, byPicture))
        return std::vector<bool>(shapes.size());
    return byPicture;
}

void dropShapesRingedByThePicture(const Luma& luma, std::vector<Shape>& shapes, Script script)
{
    std::vector<const Shape*> all;
    for (const Shape& shape : shapes)
        all.push_back(&shape);
    const std::vector<bool> byPicture = ringedByThePicture(luma, all, script);
    std::vector<Shape> kept;
    for (std::size_t index = 0; index < shapes.size(); ++index) {
        if (!byPicture[index])
            kept.push_back(std::move(shapes[index]));
    }
    shapes = std::move(kept);
}

}  // namespace vl::ink
