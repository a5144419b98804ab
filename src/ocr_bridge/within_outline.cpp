#include "ocr_bridge/within_outline.h"

#include "ocr_bridge/blur.h"
#include "ocr_bridge/faint_strokes.h"

#include <algorithm>
#include <vector>

namespace vl::ink {
namespace {

// Below a faint stroke's brightness, and below all of a bright picture but for its darkest
// specks: what is as bright as this and reaches the edge of the page is the picture.
constexpr int kLeastPicture = 120;

// Inside the outline, about half of what is not the picture is the outline itself, blurred across
// the thinnest strokes, and a few pixels of the strokes are as white as the text.
constexpr int kOutlineTenths = 5;
constexpr int kWhiteHundredths = 95;

// A page of `area` (Format_Grayscale8, of its size) that draws, dark on white, everything that the
// outline of the text there parts from the bright picture around it, as bright as it is: the
// picture is what reaches the page's edge without crossing the dark of an outline.
QImage withinOutline(const Luma& luma, const QRect& area)
{
    const int width = area.width();
    const int height = area.height();
    // Beyond the band lies more of the picture.
    const auto levelAt = [&](int x, int y) {
        const QPoint at = area.topLeft() + QPoint(x, y);
        return luma.contains(at) ? luma.at(at) : 255;
    };
    const std::vector<char> isPicture = reachedFromTheRim(
        area.size(), [&](int x, int y) { return levelAt(x, y) >= kLeastPicture; });

    std::vector<int> levels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!isPicture[std::size_t(y) * width + x])
                levels.push_back(levelAt(x, y));
        }
    }
    QImage page(area.size(), QImage::Format_Grayscale8);
    page.fill(Qt::white);
    if (levels.empty())
        return page;
    std::ranges::sort(levels);
    const int outline = levels[levels.size() * kOutlineTenths / 10];
    const int white = levels[(levels.size() - 1) * kWhiteHundredths / 100];
    const int span = std::max(1, white - outline);
    for (int y = 0; y < height; ++y) {
        uchar* line = page.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (!isPicture[std::size_t(y) * width + x])
                line[x] = uchar(255 - std::clamp((levelAt(x, y) - outline) * 255 / span, 0, 255));
        }
    }
    return page;
}

}  // namespace

void addPagesWithinOutline(const Luma& luma, const QImage& picture, const std::vector<Row>& rows,
                           InkPages& pages)
{
    const Luma levels(picture);
    const std::vector<bool> blurred = blurredRowsOf(luma, rows);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (!blurred[index] || !isOverBrightGround(levels, rows[index].bounds))
            continue;
        InkPage& page = pages[index];
        page.withinOutline =
            withinOutline(levels, QRect(QPoint(page.left, page.top), page.pixels.size()));
    }
}

}  // namespace vl::ink
