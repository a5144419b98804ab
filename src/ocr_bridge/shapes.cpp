#include "ocr_bridge/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <ranges>
#include <span>

namespace vl::ink {
namespace {

constexpr double kLeastOutlinedShare = 0.8;
constexpr double kMostOffColourShare = 0.5;

// A line may be set on a box, a plate that darkens the picture behind the whole line. Opaque, or
// over a dark picture, the box is as dark as an outline; translucent over a bright one, as a box at
// half strength over yellow or white, it lies well above that, yet still far below the text and of
// one level across, where the picture's own ground beside a bright shape shades or is grained.
constexpr int kLeastBoxLevel = 100;  // a box at half strength over a picture at least that bright
constexpr int kMostBoxLevel = 140;
constexpr int kLeastBoxDepth = 60;  // below the stroke it meets
constexpr int kBoxSpread = 3;       // levels, across the pixels beside one another along the stroke
// Over a picture darker than this, a box shows neither its edges nor its share of the picture.
constexpr int kLeastLitUnderABox = 64;
// Within a box whose edges are seen, the box lies as high as a box of a third of its strength over
// white, and from just above the darkness of an outline, as a half box over orange or yellow.
constexpr int kMostLevelOfABoxSeen = 160;
// Grain seen through a translucent box, and the ringing that compression leaves about strokes,
// shade the box beside a letter by more than its spread along the stroke. There the box is what
// lies as deep below the stroke on either hand and within a grain's reach of the box's own plate
// in that column, as the box's padding below the line shows it. The blur of a box softened with
// its letters fills the narrow gaps between strokes as deep below them, but far above the plate:
// taken for the box there, it outlined the letters of a blurred line otherwise than its white
// ink does, and a capital I of it read as a small one.
constexpr int kGrainOfAPlate = 40;  // levels
// A box of less than half its strength leaves the letters on it nearly as bright against it as
// over a pale picture, and their white ink holds them whole: taken for their outline there, its
// plate outlined only the letters over the dimmer parts of the picture, and those alone were read.
constexpr double kMostShareOfAGrainyPlate = 0.56;  // of the picture's brightness below the box
// The box lies behind a line, about it, so a letter that it outlines is no larger than a line is
// high. A bright patch of the picture just beyond the box, as a bar of white above it, meets the
// box along its own edge as a letter does, but is far wider or taller.
constexpr double kMostBoxedExtent = 1.0 / 16;  // of the band's width

// A light face's outline of a pixel or so, scaled and compressed, no longer reaches the darkness
// of an outline where a bright ground of another colour meets it, as orange rings or yellow leaves
// do behind white text: it is a seam between the two, far darker than either. Bright scenery
// shades into scenery of another colour without one; and bright cells of another colour than the
// text, parted from each other by darker ones, are no stroke, however deep the seam between them.
constexpr int kLeastSeamDepth = 50;
// But a speck of bright scenery a few pixels across is parted from the colour beside it by grain
// as deep as such a seam. The stroke of a letter runs on further than such a speck, and only a
// shape that reaches this far, across or down, has its seams taken for an outline.
constexpr int kLeastSeamedExtent = 10;
// A ground of another colour too dim for ink, as yellow is beside white letters, lies nearer the
// seam: blur shares the thin outline between the stroke and the ground, so the seam lies as far
// below the stroke as it does beside a bright ground, but only clearly below the ground.
constexpr int kLeastSeamDepthBelowDimGround = 30;

bool mayBeSeamed(const Shape& shape)
{
    return std::max(shape.bounds.width(), shape.bounds.height()) >= kLeastSeamedExtent;
}

// Video keeps colour at half the resolution of brightness, so where a stem of a light face is a
// pixel or two wide it takes the hue of the ground beside it, though it keeps the text's
// brightness. Across such a stem the shape is no wider than this; a bright cell of another colour
// is wider than a sample of colour, and its hue is its own.
constexpr int kWidestStemOfBorrowedHue = 3;

// Whether `point`, at the edge of a shape of `level` that lies away from `side`, is of the text's
// colour, or of a stem too thin to hold a colour of its own, which takes a share of the hue of the
// ground at `beyond`: a bright cell of another colour has a hue of its own, and all of it.
bool isOfStrokeColour(const Luma& luma, QPoint point, QPoint side, int level, QPoint beyond)
{
    if (!luma.isOffColour(point))
        return true;
    if (!luma.isTintedBy(point, beyond))
        return false;
    int width = 0;
    for (QPoint at = point; luma.contains(at) && luma.at(at) >= level; at -= side) {
        if (++width > kWidestStemOfBorrowedHue)
            return false;
    }
    return true;
}

Beyond beyond(const Luma& luma, const ShapeMask* shape, QPoint point, QPoint side, bool seamed,
              int level, int peak, bool mayBeBoxed)
{
    int darkest = luma.at(point);
    for (int step = 1; step <= kOutlineReach; ++step) {
        const QPoint at = point + step * side;
        if (!luma.contains(at))
            return Beyond::Picture;
        if (luma.at(at) < luma.dark() || (mayBeBoxed && isOnABox(luma, point, peak, at, side)))
            return Beyond::Outline;
        if (luma.isOffColour(at)) {
            const bool isSeam =
                seamed && isOfStrokeColour(luma, point, side, level, at)
                && darkest + kLeastSeamDepth <= std::min(luma.at(point), luma.at(at));
            return isSeam ? Beyond::Outline : Beyond::Picture;
        }
        if (seamed && luma.isDimGround(at) && isOfStrokeColour(luma, point, side, level, at)
            && darkest + kLeastSeamDepth <= luma.at(point)
            && darkest + kLeastSeamDepthBelowDimGround <= luma.at(at))
            return Beyond::Outline;
        darkest = std::min(darkest, luma.at(at));
        if (shape && shape->contains(at))
            return Beyond::Itself;
    }
    return Beyond::Picture;
}

constexpr int kMostGrainSpread = 12;  // between the ground's quartiles
constexpr int kGrainReach = 2;        // spreads beyond a quartile
constexpr int kRounding = 3;          // levels, of the film's conversions

// The quartiles of a band's levels, of its ground, for text covers little of it; and the levels
// below which a twentieth and a fifth of it lie.
struct Quartiles {
    int low = 0;
    int median = 0;
    int high = 0;
    int twentieth = 0;
    int fifth = 0;
};

std::optional<Quartiles> quartilesOf(const QImage& luma)
{
    std::array<qsizetype, 256> counts{};
    for (int y = 0; y < luma.height(); ++y) {
        for (const uchar level : std::span(luma.constScanLine(y), luma.width()))
            ++counts[level];
    }
    const qsizetype all = qsizetype(luma.width()) * luma.height();
    if (all == 0)
        return std::nullopt;
    const auto below = [&](int parts, int of) {
        qsizetype seen = 0;
        for (int level = 0; level < 256; ++level) {
            seen += counts[level];
            if (of * seen > parts * all)
                return level;
        }
        return 255;
    };
    return Quartiles{below(1, 4), below(2, 4), below(3, 4), below(1, 20), below(1, 5)};
}

// The plate of the box that holds `at`, in its column: the median of the box's padding below the
// line there, a few pixels within its bottom edge, and the share of the picture's brightness just
// below the box that it leaves. A box's top may be that of a bright band of the picture above it
// that the box met, and the two were taken for one.
struct Plate {
    int level = 0;
    double share = 0;
};

std::optional<Plate> plateAt(const Luma& luma, QPoint at)
{
    constexpr int kPlateInset = 2;    // rows within the box's edges, past their blur
    constexpr int kPlateColumns = 2;  // on either side of the column
    const std::optional<QRect> box = luma.boxAround(QRect(at, QSize(1, 1)));
    if (!box || box->height() <= 2 * kPlateInset
        || !luma.contains(QPoint(at.x(), box->bottom() + kPlateInset)))
        return std::nullopt;
    std::vector<int> levels;
    std::vector<int> below;
    for (int x = std::max(box->left(), at.x() - kPlateColumns);
         x <= std::min(box->right(), at.x() + kPlateColumns); ++x) {
        levels.push_back(luma.at(QPoint(x, box->bottom() - kPlateInset)));
        below.push_back(luma.at(QPoint(x, box->bottom() + kPlateInset)));
    }
    const int level = medianOf(levels);
    const int picture = medianOf(below);
    if (picture < kLeastLitUnderABox)
        return std::nullopt;
    return Plate{level, double(level) / picture};
}

}  // namespace

bool isOnABox(const Luma& luma, QPoint point, int stroke, QPoint at, QPoint side)
{
    if (!luma.mayHoldBoxes())
        return false;
    const int level = luma.at(at);
    const auto isLevel = [&](QPoint beside) {
        return luma.contains(beside) && std::abs(luma.at(beside) - level) <= kBoxSpread;
    };
    const QPoint along(side.y(), side.x());
    if (luma.isWithinABox(at)) {
        const auto isDeep = [&](QPoint beside) {
            return luma.contains(beside) && luma.isWithinABox(beside)
                   && luma.at(beside) <= kMostLevelOfABoxSeen
                   && luma.at(beside) + kLeastBoxDepth <= stroke;
        };
        const auto isOfThePlate = [&] {
            const std::optional<Plate> plate = plateAt(luma, at);
            return plate && plate->share <= kMostShareOfAGrainyPlate
                   && std::abs(plate->level - level) <= kGrainOfAPlate;
        };
        return level <= kMostLevelOfABoxSeen && level + kLeastBoxDepth <= stroke
               && ((isLevel(at - along) && isLevel(at + along)) || isLevel(at + side)
                   || (isDeep(at - along) && isDeep(at + along) && isOfThePlate()));
    }
    return level >= kLeastBoxLevel && level <= kMostBoxLevel
           && level + kLeastBoxDepth <= luma.at(point) && isLevel(at - along)
           && isLevel(at + along);
}

// Over a picture bright nearly everywhere, as sunlit leaves, an outline of a single pixel blurred
// by scaling stays above kDark along thin strokes, yet far below the darkest of the picture: there
// the outline is what lies well below the picture's darkest twentieth.
int outlineDarkOf(const QImage& luma)
{
    constexpr int kGroundAboveDark = 20;  // at most, of its median
    constexpr int kLeastBrightGround = 150;
    constexpr int kOutlineBelowGround = 25;
    constexpr int kMostDarkOverBrightGround = 100;
    const std::optional<Quartiles> ground = quartilesOf(luma);
    if (!ground)
        return kDark;
    if (ground->fifth >= kLeastBrightGround)
        return std::clamp(ground->twentieth - kOutlineBelowGround, kDark,
                          kMostDarkOverBrightGround);
    const int spread = ground->high - ground->low;
    if (spread > kMostGrainSpread || ground->median + spread < kDark
        || ground->median > kDark + kGroundAboveDark)
        return kDark;
    return std::max(kDark, ground->high + kGrainReach * spread + kRounding);
}

std::optional<int> groundFloorOf(const QImage& luma)
{
    const std::optional<Quartiles> ground = quartilesOf(luma);
    if (!ground || ground->high - ground->low > kMostGrainSpread)
        return std::nullopt;
    return std::max(0, ground->low - kGrainReach * (ground->high - ground->low) - kRounding);
}

namespace {

// One straight edge of a box, on one row: the columns it runs along and the share of the picture's
// brightness that the box leaves.
struct BoxEdge {
    int y = 0;  // the row the box begins or ends on
    int left = 0;
    int right = 0;
    double share = 0;
};

// The picture shows a box's edge only where it is bright enough for the box to dim it clearly;
// over black the box runs on unseen. One that leaves less than a quarter of the picture's
// brightness is as dark as an outline; one of less than a third of its strength, as a box of three
// quarters transparency, leaves the letters on it as bright against it as over a pale picture,
// where they are read as text without an outline: taken for a box, it outlined some of them, over
// the dimmer parts of the picture, and those alone were read.
constexpr int kLeastBoxStep = 20;
constexpr double kLeastBoxShare = 0.25;
constexpr double kMostBoxShare = 0.67;
// A box of a fifth of its strength still shows its edges over a bright picture.
constexpr double kMostFaintBoxShare = 0.82;
constexpr int kBoxEdgeBlur = 3;     // rows between the pixels that are compared across an edge
constexpr int kMostEdgeBreak = 12;  // columns, where a letter or a line of the picture crosses it
constexpr int kLeastSeenColumns = 24;
constexpr int kLeastBoxTwentieths = 1;   // of the band's width
constexpr double kLeastSeenShare = 0.6;  // of the edge's columns that are not dark on either side
constexpr double kBoxShareSpread = 0.08;
constexpr double kLeastAlikeShare = 0.75;  // of the columns that show it, within that spread
constexpr int kLeastBoxRows = 8;
constexpr double kLeastEdgeOverlap = 0.6;  // of the columns of either edge that both share
constexpr double kMostEdgeShareGap = 0.1;

// The edges along which the rows from `y + kBoxEdgeBlur` down (a top edge) or up to `y` (a bottom
// edge) darken the picture by one share.
void addBoxEdgesOf(const QImage& luma, int y, bool isTop, double mostShare,
                   std::vector<BoxEdge>& edges)
{
    const int width = luma.width();
    const int leastColumns = std::max(kLeastSeenColumns, width * kLeastBoxTwentieths / 20);
    const uchar* upper = luma.constScanLine(y);
    const uchar* lower = luma.constScanLine(y + kBoxEdgeBlur);
    std::vector<double> shares;
    int start = -1;
    int end = -1;
    int dark = -1;  // where the dark before the edge began
    int breaks = 0;
    const auto close = [&] {
        const auto seen = std::ssize(shares);
        if (start >= 0 && end - start + 1 >= leastColumns && seen >= kLeastSeenColumns
            && double(seen) >= kLeastSeenShare * double(seen + breaks)) {
            std::vector<double> sorted = shares;
            std::ranges::nth_element(sorted, sorted.begin() + seen / 2);
            const double middle = sorted[seen / 2];
            const auto alike = std::ranges::count_if(
                shares, [&](double share) { return std::abs(share - middle) <= kBoxShareSpread; });
            if (middle >= kLeastBoxShare && double(alike) >= kLeastAlikeShare * double(seen))
                edges.push_back({isTop ? y + 1 : y + kBoxEdgeBlur - 1, start, end, middle});
        }
        start = -1;
        end = -1;
        breaks = 0;
        shares.clear();
    };
    for (int x = 0; x < width; ++x) {
        const int outside = isTop ? upper[x] : lower[x];
        const int inside = isTop ? lower[x] : upper[x];
        if (outside < kLeastLitUnderABox && inside < kLeastLitUnderABox) {
            if (start >= 0)
                end = x;
            else if (dark < 0)
                dark = x;
            continue;
        }
        if (inside + kLeastBoxStep <= outside && inside <= mostShare * outside) {
            if (start < 0)
                start = dark >= 0 ? dark : x;
            end = x;
            shares.push_back(double(inside) / outside);
            continue;
        }
        if (start < 0)
            dark = -1;
        else if (x - end > kMostEdgeBreak)
            close();
        else
            ++breaks;
        // The break may stand where the next edge begins, over its own dark.
        dark = -1;
    }
    if (start >= 0)
        close();
}

// The boxes whose edges leave at most `mostShare` of the picture's brightness.
std::vector<QRect> boxesUpTo(const QImage& luma, double mostShare)
{
    std::vector<BoxEdge> tops;
    std::vector<BoxEdge> bottoms;
    for (int y = 0; y + kBoxEdgeBlur < luma.height(); ++y) {
        addBoxEdgesOf(luma, y, true, mostShare, tops);
        addBoxEdgesOf(luma, y, false, mostShare, bottoms);
    }
    // A box's top edge and its bottom edge run along the same columns, where the edges that the
    // letters on it meet the box along run no further than a word. Of the bottom edges that leave
    // the box's share, the one most alike in its columns, and the nearest of those, ends the box;
    // the edges of one box seen on rows beside each other make one box.
    std::vector<QRect> boxes;
    for (const BoxEdge& top : tops) {
        const BoxEdge* end = nullptr;
        double bestOverlap = kLeastEdgeOverlap;
        for (const BoxEdge& bottom : bottoms) {
            const int shared = std::min(top.right, bottom.right) - std::max(top.left, bottom.left);
            const int either = std::max(top.right, bottom.right) - std::min(top.left, bottom.left);
            const double overlap = double(shared + 1) / double(either + 1);
            if (bottom.y >= top.y + kLeastBoxRows && overlap > bestOverlap
                && std::abs(top.share - bottom.share) <= kMostEdgeShareGap) {
                end = &bottom;
                bestOverlap = overlap;
            }
        }
        if (!end)
            continue;
        const QRect box(QPoint(std::max(top.left, end->left), top.y),
                        QPoint(std::min(top.right, end->right), end->y));
        const auto met =
            std::ranges::find_if(boxes, [&](const QRect& other) { return other.intersects(box); });
        if (met == boxes.end())
            boxes.push_back(box);
        else
            *met = met->united(box);
    }
    return boxes;
}

}  // namespace

std::vector<QRect> boxesOf(const QImage& luma)
{
    return boxesUpTo(luma, kMostBoxShare);
}

std::vector<QRect> faintBoxesOf(const QImage& luma)
{
    return boxesUpTo(luma, kMostFaintBoxShare);
}

std::optional<int> pictureWhiteOf(const QImage& luma)
{
    constexpr int kLeastBrightQuarters = 1;  // of the band, at least a quarter
    constexpr int kPictureTwentieths = 19;   // of its bright pixels, below which the picture's lie
    constexpr int kLeastTextAbovePicture = 8;
    // Levels between the middle of the bright pixels and the picture's white, at most: the walls of
    // a maze are of one white, where the bright parts of a lit or detailed picture are of many.
    constexpr int kMostWhiteSpread = 12;
    std::array<qsizetype, 256> counts{};
    for (int y = 0; y < luma.height(); ++y) {
        for (const uchar level : std::span(luma.constScanLine(y), luma.width()))
            ++counts[level];
    }
    qsizetype bright = 0;
    for (int level = kBright; level < 256; ++level)
        bright += counts[level];
    if (4 * bright < kLeastBrightQuarters * qsizetype(luma.width()) * luma.height())
        return std::nullopt;
    qsizetype seen = 0;
    int middle = 0;
    for (int level = kBright; level < 256; ++level) {
        seen += counts[level];
        if (middle == 0 && 2 * seen >= bright)
            middle = level;
        if (20 * seen >= kPictureTwentieths * bright) {
            return level + kLeastTextAbovePicture < 255 && level - middle <= kMostWhiteSpread
                       ? std::optional(level)
                       : std::nullopt;
        }
    }
    return std::nullopt;
}

namespace {

// Whether a pixel and its eight neighbours all reach `level`, read three bytes of a row at a time.
bool isCoreAt(const Luma& luma, QPoint at, int level)
{
    for (int y = at.y() - 1; y <= at.y() + 1; ++y) {
        const uchar* row = luma.scanLine(y) + at.x();
        if (row[-1] < level || row[0] < level || row[1] < level)
            return false;
    }
    return true;
}

// bodyOf with the levels of the core gathered in `core`, which a band's fill keeps from one shape
// to the next rather than allocate it for each of its thousands of shapes.
std::optional<int> bodyAmong(const Luma& luma, const std::vector<QPoint>& pixels, int level,
                             std::vector<int>& core)
{
    core.clear();
    for (const QPoint at : pixels) {
        if (isCoreAt(luma, at, level))
            core.push_back(luma.at(at));
    }
    if (core.empty())
        return std::nullopt;
    const auto middle = core.begin() + std::ssize(core) / 2;
    std::ranges::nth_element(core, middle);
    return *middle;
}

}  // namespace

std::optional<int> bodyOf(const Luma& luma, const std::vector<QPoint>& pixels, int level)
{
    std::vector<int> core;
    return bodyAmong(luma, pixels, level, core);
}

bool isOfTextColour(const Luma& luma, const std::vector<QPoint>& pixels)
{
    const auto offColour =
        std::ranges::count_if(pixels, [&](QPoint at) { return luma.isOffColour(at); });
    return double(offColour) <= kMostOffColourShare * double(pixels.size());
}

// A band holds hundreds of thousands of pixels, and most bands are flooded several times at
// several levels, so the fill walks a row of flags, one for each pixel at the level not yet
// reached, and keeps the bounds as it goes. It takes the pixels in the order of a fill from each
// shape's first pixel, its sides left, right, above and below, which is the order in which the
// rules that follow meet them.
std::vector<Shape> shapesOf(const Luma& luma, int level)
{
    const int width = luma.rect().width();
    const int height = luma.rect().height();
    // A shape of ink keeps a pixel clear of the band's edges, for its outline lies all round it.
    // A band a pixel or two across has no inside: shrunk, its rectangle would be turned inside out
    // and reach beyond its edges.
    const QRect inside = width > 2 && height > 2 ? luma.rect().adjusted(1, 1, -1, -1) : QRect();
    std::vector<char> open(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const uchar* line = luma.scanLine(y);
        char* flags = open.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
            flags[x] = line[x] >= level;
    }
    const auto take = [&](std::size_t at) { return std::exchange(open[at], 0) != 0; };
    // Kept at hand, for the compiler cannot tell that growing the list of pixels leaves them be.
    const uchar* const levels = luma.scanLine(0);
    const qsizetype stride = height > 1 ? luma.scanLine(1) - levels : 0;
    std::vector<QPoint> pixels;
    std::vector<int> core;
    std::vector<Shape> shapes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!take(std::size_t(y) * width + x))
                continue;
            pixels.push_back({x, y});
            int left = x;
            int right = x;
            int top = y;
            int bottom = y;
            int peak = 0;
            for (std::size_t next = 0; next < pixels.size(); ++next) {
                const int px = pixels[next].x();
                const int py = pixels[next].y();
                const std::size_t at = std::size_t(py) * width + px;
                peak = std::max(peak, int(levels[py * stride + px]));
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
                if (px > 0 && take(at - 1))
                    pixels.push_back({px - 1, py});
                if (px + 1 < width && take(at + 1))
                    pixels.push_back({px + 1, py});
                if (py > 0 && take(at - width))
                    pixels.push_back({px, py - 1});
                if (py + 1 < height && take(at + width))
                    pixels.push_back({px, py + 1});
            }
            if (const QRect bounds(QPoint(left, top), QPoint(right, bottom));
                inside.contains(bounds) && isOfTextColour(luma, pixels)) {
                shapes.push_back(
                    {pixels, bounds, level, peak, bodyAmong(luma, pixels, level, core)});
            }
            pixels.clear();
        }
    }
    return shapes;
}

bool isOutlined(const Luma& luma, const Shape& shape, Script script)
{
    const std::optional<ShapeMask> mask =
        script == Script::Ideographs ? std::optional(ShapeMask(shape)) : std::nullopt;
    const bool seamed = mayBeSeamed(shape);
    const bool mayBeBoxed = std::max(shape.bounds.width(), shape.bounds.height())
                            <= kMostBoxedExtent * luma.rect().width();
    const Border border = borderOf(luma, shape, [&](QPoint at, QPoint side) {
        return beyond(luma, mask ? &*mask : nullptr, at, side, seamed, shape.level, shape.peak,
                      mayBeBoxed);
    });
    return border.outlined >= kLeastOutlinedShare * border.pixels;
}

QRect boundsOf(const std::vector<Shape>& shapes)
{
    QRect bounds;
    for (const Shape& shape : shapes)
        bounds |= shape.bounds;
    return bounds;
}

int quantileOf(std::vector<int> values, int tenths)
{
    const auto at = values.begin() + std::ssize(values) * tenths / 10;
    std::ranges::nth_element(values, at);
    return *at;
}

std::array<QRect, 2> stripsBeside(const QRect& line)
{
    const int height = line.height() / 2;
    return {QRect(line.left(), line.top() - kOutlineReach - height, line.width(), height),
            QRect(line.left(), line.bottom() + kOutlineReach + 1, line.width(), height)};
}

double coreShareOf(const Shape& shape)
{
    const ShapeMask mask(shape);
    const auto cores = std::ranges::count_if(shape.pixels, [&](QPoint at) {
        return isCore(at, [&](QPoint point) { return mask.contains(point); });
    });
    return double(cores) / double(shape.pixels.size());
}

int ridgeOf(const Luma& luma, const Shape& shape)
{
    const QRect& bounds = shape.bounds;
    std::vector<int> acrossRows(bounds.height());
    std::vector<int> acrossColumns(bounds.width());
    for (const QPoint at : shape.pixels) {
        int& row = acrossRows[at.y() - bounds.top()];
        int& column = acrossColumns[at.x() - bounds.left()];
        row = std::max(row, luma.at(at));
        column = std::max(column, luma.at(at));
    }
    return std::max(medianOf(acrossRows), medianOf(acrossColumns));
}

int slackOf(const LineHeights& line)
{
    return std::max(2, (line.baseline - line.xHeight) / 6);
}

namespace {

// How wide a shape is across most of its rows, from its leftmost pixel in each to its rightmost:
// the stem of a capital I with serifs, whose feet reach as wide as an n. The two legs of an n or
// the sides of a ring are as far apart as its bounds, however thin.
int stemWidthOf(const Shape& shape)
{
    const QRect& bounds = shape.bounds;
    std::vector<std::pair<int, int>> ends(bounds.height(), {bounds.right(), bounds.left()});
    for (const QPoint at : shape.pixels) {
        auto& [left, right] = ends[at.y() - bounds.top()];
        left = std::min(left, at.x());
        right = std::max(right, at.x());
    }
    std::vector<int> across;
    for (const auto& [left, right] : ends)
        across.push_back(std::max(0, right - left + 1));
    std::ranges::nth_element(across, across.begin() + std::ssize(across) / 2);
    return across[across.size() / 2];
}

}  // namespace

bool isLoneStem(const Luma& luma, const Shape& shape, const LineHeights& line)
{
    constexpr int kMostRidgeSpread = 24;
    const QRect& bounds = shape.bounds;
    const int slack = slackOf(line);
    if (bounds.height() < kLeastStemSlenderness * stemWidthOf(shape) || bounds.height() <= 2 * slack
        || std::abs(bounds.bottom() - line.baseline) > slack || bounds.top() > line.xHeight + slack
        || bounds.top() < line.top - slack || coreShareOf(shape) >= kLeastPatchCore)
        return false;
    // The brightest pixel of each row across it, but for the rounded ends. Where the rasteriser
    // lays a stem across two columns of pixels, one of its rows may lie wholly in one.
    std::vector<int> ridge(bounds.height());
    for (const QPoint at : shape.pixels) {
        int& brightest = ridge[at.y() - bounds.top()];
        brightest = std::max(brightest, luma.at(at));
    }
    std::vector<int> along(ridge.begin() + slack, ridge.end() - slack);
    std::ranges::sort(along);
    const std::size_t odd = along.size() >= 6 ? 1 : 0;
    return along[along.size() - 1 - odd] - along[odd] <= kMostRidgeSpread;
}

bool isFullStopOf(const QRect& dot, const QRect& line, const LineHeights& heights)
{
    const int gap = dot.left() - line.right();
    const int most = std::max(2, (heights.baseline - heights.xHeight) / 2);
    return gap > 0 && 2 * gap <= line.height()
           && std::abs(dot.bottom() - heights.baseline) <= slackOf(heights) && dot.height() <= most
           && dot.width() <= most;
}

}  // namespace vl::ink
