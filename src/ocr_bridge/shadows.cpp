#include "ocr_bridge/shadows.h"

#include "ocr_bridge/shapes.h"

#include <algorithm>
#include <array>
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

}  // namespace

std::optional<QPoint> shadowOffsetOf(const QImage& image)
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
    return offset;
}

}  // namespace vl::ink
