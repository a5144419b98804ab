#include "ocr_bridge/shadows.h"

#include "ocr_bridge/shapes.h"
#include "ocr_bridge/text_colour.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

namespace vl::ink {
namespace {

// How far a shadow is cast, at most, in the band's pixels.
constexpr int kFarthestShadow = 10;
// Of the band, the share that must be dark ground for a shadow to be told from it: a tenth.
constexpr int kLeastGroundTenths = 1;
// A shadow of black at 0.85 or so darkens the ground far below what the ground's own grain, or the
// blur of it between bright walls, reaches: to two thirds of the ground's middle at least. A
// ground darker than about 18 shows no shadow.
constexpr int kShadowThirdsOfGround = 2;
constexpr int kLeastShadowDark = 12;
constexpr int kLeastShadowPixels = 60;
constexpr std::size_t kMostJudgedPixels = 4000;
// Of the pixels darker than the ground, the share that lies at one offset from bright text, at
// least: the dark of a picture lies beside its bright here and there.
constexpr double kLeastShadowShare = 0.5;

// The middle of the band's dark half, or none where little of it is dark.
std::optional<int> groundOf(const QImage& luma)
{
    std::array<qsizetype, 128> counts{};
    qsizetype dark = 0;
    for (int y = 0; y < luma.height(); ++y) {
        for (const uchar level : std::span(luma.constScanLine(y), luma.width())) {
            if (level < 128) {
                ++counts[level];
                ++dark;
            }
        }
    }
    if (10 * dark < kLeastGroundTenths * qsizetype(luma.width()) * luma.height())
        return std::nullopt;
    qsizetype seen = 0;
    for (int level = 0; level < 128; ++level) {
        seen += counts[level];
        if (2 * seen >= dark)
            return level;
    }
    return std::nullopt;
}

// A soft shadow is the text blurred and dimmed, at one offset: the ground beneath it lies darker
// than the stroke that casts it by a good part of the stroke's brightness, while blurred scenery
// changes so little over a few pixels. Scenery has such edges too, but on every side of its bright
// parts alike; a shadow lies on one side only.
constexpr int kLeastShadowStep = 48;
// Over a picture of much contrast, its own edges meet as many of the bright pixels at every offset
// as the shadow does, and it is told by how many more lie at its offset than at the opposite one.
constexpr int kLeastCastPixels = 300;
constexpr double kLeastCastToOneSide =
    1.25;  // times as many as to the other side, or to most offsets
// How many jumps of the offset a stroke spans at most, from the shadow across it.
constexpr int kMostJumpsAcross = 3;
constexpr int kGrowth = 1;  // pixels
// A stroke is of one brightness: the picture beside it, dimmer by more, is none of it.
constexpr int kMostStrokeSpread = 24;
// Below the middle brightness of the pixels over the shadow, at most, the pixels of the strokes
// that lie further from it: compression moves a flat stroke's pixels by a few levels.
constexpr int kMostStrokeDimming = 6;
constexpr int kMostThinStrokeDip = 24;

// The bars about a picture of another shape than the film's are dark beside its bright edge all
// along it, which no shadow is: rows and columns nearly all dark are none of the picture.
constexpr int kBarDark = 40;
constexpr double kLeastBarShare = 0.9;
constexpr int kBarEdge = 3;

struct Bars {
    std::vector<char> rows;
    std::vector<char> columns;
    bool contains(int x, int y) const { return rows[std::size_t(y)] || columns[std::size_t(x)]; }
};

Bars barsOf(const QImage& luma)
{
    const int width = luma.width();
    const int height = luma.height();
    std::vector<int> darkOfRows(std::size_t(height), 0);
    std::vector<int> darkOfColumns(std::size_t(width), 0);
    for (int y = 0; y < height; ++y) {
        const uchar* line = luma.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const bool dark = line[x] < kBarDark;
            darkOfRows[std::size_t(y)] += dark;
            darkOfColumns[std::size_t(x)] += dark;
        }
    }
    Bars bars{std::vector<char>(std::size_t(height)), std::vector<char>(std::size_t(width))};
    // The edge of a bar is blurred by scaling over a few rows.
    for (int y = 0; y < height; ++y) {
        if (darkOfRows[std::size_t(y)] >= kLeastBarShare * width) {
            for (int near = std::max(0, y - kBarEdge); near <= std::min(height - 1, y + kBarEdge);
                 ++near)
                bars.rows[std::size_t(near)] = 1;
        }
    }
    for (int x = 0; x < width; ++x) {
        if (darkOfColumns[std::size_t(x)] >= kLeastBarShare * height) {
            for (int near = std::max(0, x - kBarEdge); near <= std::min(width - 1, x + kBarEdge);
                 ++near)
                bars.columns[std::size_t(near)] = 1;
        }
    }
    return bars;
}

// A picture as bright as white text, as a pale sky is, lies over and about the text's shadow as
// the strokes do, at every offset alike, and outnumbers them: its edges outvoted the shadow's own
// offset, and pixels of it beside the strokes were taken for more of them, joining the letters.
// The strokes stand above the picture about them, which the picture's own pixels barely do: the
// middle level of a block of the band, larger than a letter and its shadow, is that of its ground.
constexpr int kGroundBlock = 64;      // pixels
constexpr int kLeastAboveGround = 6;  // levels
constexpr int kMostAboveGround = 12;
constexpr int kLeastShadowDepth = 24;  // levels below the ground's middle

class Ground {
public:
    explicit Ground(const QImage& luma)
        : columns_((luma.width() + kGroundBlock - 1) / kGroundBlock),
          least_(std::size_t(columns_) * ((luma.height() + kGroundBlock - 1) / kGroundBlock))
    {
        std::vector<std::array<qsizetype, 256>> counts(least_.size());
        for (int y = 0; y < luma.height(); ++y) {
            const uchar* line = luma.constScanLine(y);
            for (int x = 0; x < luma.width(); ++x)
                ++counts[blockOf(x, y)][line[x]];
        }
        // Above the ground by its own spread too, its middle half: a gradient across the block, or
        // grain, lifts some of its pixels further.
        std::ranges::transform(counts, least_.begin(), [](const std::array<qsizetype, 256>& of) {
            const int spread = levelOfShare(of, 0.75) - levelOfShare(of, 0.25);
            return medianOfCounts(of) + std::min(kMostAboveGround, kLeastAboveGround + spread);
        });
        middle_.resize(least_.size());
        std::ranges::transform(counts, middle_.begin(), &medianOfCounts);
    }

    // Whether `level`, at (`x`, `y`), is brighter than the ground there by more than the ground's
    // own pixels reach.
    bool isAbove(int x, int y, int level) const { return level >= least_[blockOf(x, y)]; }

    // Whether `level`, at (`x`, `y`), is as dark as a shadow cast on the ground there: a shadow
    // darkens the ground below its middle by more than its grain reaches, even where blur softens
    // it. The ground itself beside a bright thin line of the picture, a net of light or a lit wire,
    // is as far below the line as a shadow is below a stroke, but lies at its own middle.
    bool isShadowOnTheGround(int x, int y, int level) const
    {
        return level + kLeastShadowDepth <= middle_[blockOf(x, y)];
    }

private:
    std::size_t blockOf(int x, int y) const
    {
        return std::size_t(y / kGroundBlock) * columns_ + x / kGroundBlock;
    }

    int columns_;
    std::vector<int> least_;   // the least level above the ground, of each block
    std::vector<int> middle_;  // the ground's middle level, of each block
};

bool castsOnto(const uchar* from, const uchar* onto)
{
    return *from >= kWhite && *onto + kLeastShadowStep <= *from;
}

// The offset at which the band's bright pixels meet a dark far more often than at the opposite one.
std::optional<QPoint> softShadowOffsetOf(const QImage& luma, const Bars& bars, const Ground& ground)
{
    const QRect inner =
        luma.rect().adjusted(kFarthestShadow, kFarthestShadow, -kFarthestShadow, -kFarthestShadow);
    if (inner.isEmpty())
        return std::nullopt;
    std::vector<QPoint> bright;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        const uchar* line = luma.constScanLine(y);
        for (int x = inner.left(); x <= inner.right(); ++x) {
            if (line[x] >= kWhite && ground.isAbove(x, y, line[x]))
                bright.emplace_back(x, y);
        }
    }
    if (bright.empty())
        return std::nullopt;
    const std::size_t step = (bright.size() + kMostJudgedPixels - 1) / kMostJudgedPixels;
    constexpr int kSpan = 2 * kFarthestShadow + 1;
    std::array<int, kSpan * kSpan> cast{};
    const qsizetype stride = luma.bytesPerLine();
    for (std::size_t index = 0; index < bright.size(); index += step) {
        const uchar* from = luma.constScanLine(bright[index].y()) + bright[index].x();
        const QPoint at = bright[index];
        for (int dy = -kFarthestShadow; dy <= kFarthestShadow; ++dy) {
            for (int dx = -kFarthestShadow; dx <= kFarthestShadow; ++dx)
                cast[std::size_t((dy + kFarthestShadow) * kSpan + dx + kFarthestShadow)] +=
                    castsOnto(from, from + dy * stride + dx)
                    && !bars.contains(at.x() + dx, at.y() + dy);
        }
    }
    // Strokes lie beside each other's shadows at many offsets; the one at which they cast theirs
    // stands out from all others.
    std::array<int, kSpan * kSpan> sorted = cast;
    std::ranges::nth_element(sorted, sorted.begin() + sorted.size() / 2);
    const int usual = sorted[sorted.size() / 2];
    std::optional<QPoint> best;
    int most = 0;
    for (int dy = -kFarthestShadow; dy <= kFarthestShadow; ++dy) {
        for (int dx = -kFarthestShadow; dx <= kFarthestShadow; ++dx) {
            const int count =
                cast[std::size_t((dy + kFarthestShadow) * kSpan + dx + kFarthestShadow)];
            if (QPoint(dx, dy).manhattanLength() >= 2 && count > most) {
                best = QPoint(dx, dy);
                most = count;
            }
        }
    }
    // A shadow is cast a few pixels, and the count peaks at its offset within the span sought; a
    // count that peaks at the span's edge rises on past it, with the picture's own stripes or bars,
    // as bright beside a dark box as text over its shadow.
    if (!best || std::max(std::abs(best->x()), std::abs(best->y())) == kFarthestShadow)
        return std::nullopt;
    const int opposite =
        cast[std::size_t((kFarthestShadow - best->y()) * kSpan + kFarthestShadow - best->x())];
    const double judged = double((bright.size() + step - 1) / step);
    const double excess = (most - opposite) * double(bright.size()) / judged;
    if (most < kLeastCastToOneSide * std::max(opposite, usual) || excess < kLeastCastPixels)
        return std::nullopt;
    return best;
}

// The darkest pixel beside and at (`x`, `y`), of none of the bars. A stroke a pixel or two wide,
// as of a light face, casts a shadow that blur spreads thin, whose darkest pixels lie at the
// offset from some of the stroke's pixels and beside it from the others: a slanting stroke would
// keep only every other pixel, and fall apart into specks.
int darkestAbout(const QImage& luma, const Bars& bars, int x, int y)
{
    int darkest = 255;
    for (int ny = std::max(0, y - 1); ny <= std::min(luma.height() - 1, y + 1); ++ny) {
        const uchar* line = luma.constScanLine(ny);
        for (int nx = std::max(0, x - 1); nx <= std::min(luma.width() - 1, x + 1); ++nx) {
            if (!bars.contains(nx, ny))
                darkest = std::min<int>(darkest, line[nx]);
        }
    }
    return darkest;
}

std::optional<QPoint> darkShadowOffsetOf(const QImage& image, bool toOneSide)
{
    const int shadow = groundOf(image).value_or(0) * kShadowThirdsOfGround / 3;
    if (shadow < kLeastShadowDark)
        return std::nullopt;
    const Luma luma(image);
    const QRect inner =
        image.rect().adjusted(kFarthestShadow, kFarthestShadow, -kFarthestShadow, -kFarthestShadow);
    std::vector<QPoint> dark;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        const uchar* line = luma.scanLine(y);
        for (int x = inner.left(); x <= inner.right(); ++x) {
            if (line[x] <= shadow)
                dark.emplace_back(x, y);
        }
    }
    if (std::ssize(dark) < kLeastShadowPixels)
        return std::nullopt;
    const std::size_t step = (dark.size() + kMostJudgedPixels - 1) / kMostJudgedPixels;
    constexpr int kSpan = 2 * kFarthestShadow + 1;
    std::array<int, kSpan * kSpan> cast{};
    std::size_t judged = 0;
    for (std::size_t index = 0; index < dark.size(); index += step, ++judged) {
        const QPoint at = dark[index];
        for (int dy = -kFarthestShadow; dy <= kFarthestShadow; ++dy) {
            const uchar* line = luma.scanLine(at.y() - dy);
            for (int dx = -kFarthestShadow; dx <= kFarthestShadow; ++dx)
                cast[std::size_t((dy + kFarthestShadow) * kSpan + dx + kFarthestShadow)] +=
                    line[at.x() - dx] >= kBright;
        }
    }
    const auto best = std::ranges::max_element(cast);
    const int index = int(best - cast.begin());
    const QPoint offset(index % kSpan - kFarthestShadow, index / kSpan - kFarthestShadow);
    if (offset.manhattanLength() < 2 || double(*best) < kLeastShadowShare * double(judged))
        return std::nullopt;
    // A dark box or plate about the text lies beside its strokes on every side, if not alike; a
    // shadow lies on one side of them, and its dark meets a stroke on the other far less often.
    constexpr double kLeastDarkCastToOneSide = 2;  // times as often as to the other side
    const int opposite =
        cast[std::size_t((kFarthestShadow - offset.y()) * kSpan + kFarthestShadow - offset.x())];
    if (toOneSide && *best < kLeastDarkCastToOneSide * opposite)
        return std::nullopt;
    return offset;
}

}  // namespace

std::optional<QImage> shadowRingedOf(const QImage& luma)
{
    const Bars bars = barsOf(luma);
    const Ground ground(luma);
    // Over a picture of bright thin lines on a dimmer ground, a net of light or lit wires, the
    // lines' own edges meet the ground on both sides at every offset and outvote the shadow's:
    // there the shadow's offset is that of its own dark, deeper than any of the picture's.
    std::optional<QPoint> offset = softShadowOffsetOf(luma, bars, ground);
    if (!offset)
        offset = darkShadowOffsetOf(luma, true);
    if (!offset)
        return std::nullopt;
    const int width = luma.width();
    const int height = luma.height();
    // A pixel's jumps to the shadow: 0 where the shadow lies beneath it, one more than those of
    // the pixel at the offset where that one is bright and not too far; else none.
    constexpr int kNone = kMostJumpsAcross + 1;
    std::vector<int> jumps(std::size_t(width) * height, kNone);
    const int dx = offset->x();
    const int dy = offset->y();
    // A stroke is of one brightness, that of the pixels over the shadow: the pixels a jump or more
    // from it are of the stroke only where they are as bright. Over a picture as bright as the
    // text, the picture beside a stroke a pixel or two wide, as a light face's is, lies over no
    // shadow but a little dimmer than the stroke, and would be taken for copies of the stroke a
    // jump of the offset apart ("三" for "一"), hatching the line with strokes of its own.
    std::array<qsizetype, 256> overShadow{};
    std::array<qsizetype, 256> shadowLevels{};
    for (int y = std::max(0, -dy); y < std::min(height, height - dy); ++y) {
        const uchar* line = luma.constScanLine(y);
        for (int x = std::max(0, -dx); x < std::min(width, width - dx); ++x) {
            const int shadow = darkestAbout(luma, bars, x + dx, y + dy);
            if (line[x] >= kWhite && ground.isAbove(x, y, line[x])
                && shadow + kLeastShadowStep <= line[x]
                && ground.isShadowOnTheGround(x + dx, y + dy, shadow)) {
                ++overShadow[line[x]];
                ++shadowLevels[luma.constScanLine(y + dy)[x + dx]];
            }
        }
    }
    const int overShadowLevel = medianOfCounts(overShadow);
    const int shadowLevel = medianOfCounts(shadowLevels);
    const int strokeLevel = overShadowLevel - kMostStrokeDimming;
    // A light face's stroke a pixel wide, scaled and compressed, is below the brightness of white
    // along much of its length, and over its shadow it is kept down to the level of the line's
    // strokes less a dip: it would otherwise fall apart into dashes.
    const int leastOverShadow = std::min(kWhite, overShadowLevel - kMostThinStrokeDip);
    // Each pixel is judged after the one at its offset.
    for (int row = 0; row < height; ++row) {
        const int y = dy > 0 ? height - 1 - row : row;
        const uchar* line = luma.constScanLine(y);
        for (int column = 0; column < width; ++column) {
            const int x = dx > 0 ? width - 1 - column : column;
            if (line[x] < leastOverShadow || x + dx < 0 || x + dx >= width || y + dy < 0
                || y + dy >= height)
                continue;
            const uchar onto = luma.constScanLine(y + dy)[x + dx];
            int& here = jumps[std::size_t(y) * width + x];
            // Only a pixel as bright as the strokes looks beside the offset too: the picture
            // beside a stroke, dimmer, would take in the shadow of a stroke next to it as its own.
            const int shadow = line[x] >= strokeLevel ? darkestAbout(luma, bars, x + dx, y + dy)
                               : bars.contains(x + dx, y + dy) ? 255
                                                               : onto;
            // Dimmer than the strokes, the picture beside them lies over the shadow's soft edge,
            // which reaches a pixel past the letters' own: it lies over the shadow only where
            // that is darker than halfway from it down to the shadow's depth.
            if (shadow + kLeastShadowStep <= line[x]
                && ground.isShadowOnTheGround(x + dx, y + dy, shadow)
                && (line[x] >= strokeLevel || 2 * shadow <= line[x] + shadowLevel))
                here = 0;
            else if (line[x] + kMostStrokeSpread >= onto && line[x] >= strokeLevel)
                here = std::min(kNone, jumps[std::size_t(y + dy) * width + x + dx] + 1);
        }
    }
    // A line of the picture that runs along the shadow's path, as bright as the strokes, is taken
    // in jump by jump from a stroke that it touches, as far as a stroke is wide at most, and runs
    // on past that: the pixels of such a run are none of the stroke's, which ends within it.
    for (int y = std::max(0, dy); y < std::min(height, height + dy); ++y) {
        for (int x = std::max(0, dx); x < std::min(width, width + dx); ++x) {
            if (jumps[std::size_t(y) * width + x] != kMostJumpsAcross)
                continue;
            const int level = luma.constScanLine(y)[x];
            const int beyond = luma.constScanLine(y - dy)[x - dx];
            if (beyond < strokeLevel || beyond + kMostStrokeSpread < level)
                continue;
            for (int ax = x, ay = y; ax >= 0 && ax < width && ay >= 0 && ay < height;
                 ax += dx, ay += dy) {
                int& here = jumps[std::size_t(ay) * width + ax];
                if (here == 0 || here == kNone)
                    break;
                here = kNone;
            }
        }
    }
    // A stroke that lies across the shadow's path is met by it along an edge alone, and the
    // pixels beside those found, as bright, are of it too.
    std::vector<char> found(jumps.size());
    std::ranges::transform(jumps, found.begin(), [](int count) { return count < kNone; });
    for (int pass = 0; pass < kGrowth; ++pass) {
        std::vector<char> grown = found;
        for (int y = 0; y < height; ++y) {
            const uchar* line = luma.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                if (found[std::size_t(y) * width + x] || line[x] < kWhite
                    || !ground.isAbove(x, y, line[x]))
                    continue;
                for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
                    for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                        if (found[std::size_t(ny) * width + nx]
                            && line[x] + kMostStrokeSpread >= luma.constScanLine(ny)[nx])
                            grown[std::size_t(y) * width + x] = 1;
                    }
                }
            }
        }
        found = std::move(grown);
    }
    // All else lies at one dark, the shadow too: the letters are then ringed alike all round, as
    // by an outline. Where the shadow kept its own, deeper dark, the letters that it rings more
    // than the rest stood out as the line, and the others, ringed only by the lighter dimmed
    // ground, passed for the walls of a bright maze and were left out: whole lines were lost.
    QImage ringed(luma.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const uchar* from = luma.constScanLine(y);
        uchar* to = ringed.scanLine(y);
        for (int x = 0; x < width; ++x)
            to[x] = found[std::size_t(y) * width + x] ? from[x] : uchar(kDark / 2);
    }
    return ringed;
}

std::optional<QPoint> shadowOffsetOf(const QImage& image)
{
    return darkShadowOffsetOf(image, false);
}

}  // namespace vl::ink
