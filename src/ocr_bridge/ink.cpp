#include "ocr_bridge/ink.h"

#include <algorithm>
#include <array>
#include <span>

namespace vl {
namespace {

constexpr int kBright = 172;
constexpr int kLeastPeak = 215;
constexpr int kDark = 90;
constexpr int kWhite = 230;
constexpr int kOutlineReach = 3;
constexpr double kLeastOutlinedShare = 0.8;
constexpr int kPadding = 10;
constexpr int kLeastLineHeight = 6;
constexpr int kBodySpread = 16;
constexpr double kLineToShapeHeight = 1.8;  // at most, for one line
constexpr std::array kSides{QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)};

// Reads a bitmap without a call into Qt for every pixel.
class Luma {
public:
    explicit Luma(const QImage& image)
        : bits_(image.constBits()), stride_(image.bytesPerLine()), rect_(image.rect())
    {}

    const QRect& rect() const { return rect_; }
    int at(QPoint point) const { return bits_[point.y() * stride_ + point.x()]; }
    bool contains(QPoint point) const
    {
        return point.x() >= 0 && point.y() >= 0 && point.x() < rect_.width()
               && point.y() < rect_.height();
    }

private:
    const uchar* bits_;
    qsizetype stride_;
    QRect rect_;
};

// Connected bright pixels.
struct Shape {
    std::vector<QPoint> pixels;
    QRect bounds;
    int peak = 0;
    int body = 0;  // how bright it is inside, away from the blur of its edge
};

// Shapes side by side.
struct Row {
    std::vector<Shape> shapes;
    QRect bounds;
};

QRect boundsOf(const std::vector<QPoint>& pixels)
{
    const auto [left, right] = std::ranges::minmax(pixels, {}, &QPoint::x);
    const auto [top, bottom] = std::ranges::minmax(pixels, {}, &QPoint::y);
    return {QPoint(left.x(), top.y()), QPoint(right.x(), bottom.y())};
}

// The median of the pixels whose eight neighbours reach `level` too, which none of the border's
// pixels are; for a stroke too thin to have such a core, the peak.
int bodyOf(const Luma& luma, const std::vector<QPoint>& pixels, int level, int peak)
{
    const auto isCore = [&](QPoint point) {
        for (int y = point.y() - 1; y <= point.y() + 1; ++y) {
            for (int x = point.x() - 1; x <= point.x() + 1; ++x) {
                if (luma.at({x, y}) < level)
                    return false;
            }
        }
        return true;
    };
    std::vector<int> core;
    for (const QPoint at : pixels) {
        if (isCore(at))
            core.push_back(luma.at(at));
    }
    if (core.empty())
        return peak;
    const auto middle = core.begin() + std::ssize(core) / 2;
    std::ranges::nth_element(core, middle);
    return *middle;
}

// The shapes of at least `level` that do not touch the border, as scenery does.
std::vector<Shape> shapesOf(const Luma& luma, int level)
{
    const QRect inside = luma.rect().adjusted(1, 1, -1, -1);
    const std::size_t width = luma.rect().width();
    std::vector<char> seen(width * luma.rect().height());
    std::vector<QPoint> pixels;
    const auto take = [&](QPoint point) {
        if (luma.at(point) >= level && !std::exchange(seen[point.y() * width + point.x()], true))
            pixels.push_back(point);
    };

    std::vector<Shape> shapes;
    for (int y = 0; y < luma.rect().height(); ++y) {
        for (int x = 0; x < luma.rect().width(); ++x) {
            take({x, y});
            if (pixels.empty())
                continue;
            for (std::size_t next = 0; next < pixels.size(); ++next) {
                for (const QPoint side : kSides) {
                    if (luma.contains(pixels[next] + side))
                        take(pixels[next] + side);
                }
            }
            if (const QRect bounds = boundsOf(pixels); inside.contains(bounds)) {
                const QPoint brightest =
                    std::ranges::max(pixels, {}, [&](QPoint at) { return luma.at(at); });
                const int peak = luma.at(brightest);
                shapes.push_back({pixels, bounds, peak, bodyOf(luma, pixels, level, peak)});
            }
            pixels.clear();
        }
    }
    return shapes;
}

bool isNearDark(const Luma& luma, QPoint point)
{
    const QPoint reach(kOutlineReach, kOutlineReach);
    const QRect around = QRect(point - reach, point + reach) & luma.rect();
    for (int y = around.top(); y <= around.bottom(); ++y) {
        for (int x = around.left(); x <= around.right(); ++x) {
            if (luma.at({x, y}) < kDark)
                return true;
        }
    }
    return false;
}

bool isOutlined(const Luma& luma, const Shape& shape)
{
    if (shape.peak < kLeastPeak)
        return false;
    int edge = 0;
    int outlined = 0;
    for (const QPoint at : shape.pixels) {
        if (std::ranges::any_of(kSides,
                                [&](QPoint side) { return luma.at(at + side) < kBright; })) {
            ++edge;
            outlined += isNearDark(luma, at);
        }
    }
    return outlined >= kLeastOutlinedShare * edge;
}

std::vector<Row> rowsOf(std::vector<Shape> shapes)
{
    std::ranges::sort(shapes, {}, [](const Shape& shape) { return shape.bounds.top(); });
    std::vector<Row> rows;
    for (Shape& shape : shapes) {
        // Dots and accents float above their line.
        const auto belongsTo = [&](const QRect& row) {
            const int gap = shape.bounds.top() - row.bottom();
            return gap <= 1
                   || (2 * row.height() < shape.bounds.height() && 3 * gap < shape.bounds.height());
        };
        if (rows.empty() || !belongsTo(rows.back().bounds))
            rows.emplace_back();
        rows.back().bounds |= shape.bounds;
        rows.back().shapes.push_back(std::move(shape));
    }
    std::erase_if(rows, [](const Row& row) { return row.bounds.height() < kLeastLineHeight; });
    return rows;
}

// The picture that shows through a closed letter, or between two letters whose outlines meet, has
// an outline round it too. But away from the blur of its edge it is seldom as bright as the text,
// which is of one colour, however tall it is.
void dropDimShapes(Row& row)
{
    std::vector<int> bodies;
    bodies.reserve(row.shapes.size());
    for (const Shape& shape : row.shapes)
        bodies.push_back(shape.body);
    std::ranges::sort(bodies);
    const int least = bodies[bodies.size() / 2] - kBodySpread;
    std::erase_if(row.shapes, [&](const Shape& shape) { return shape.body < least; });
}

InkPage blankPageFor(const QRect& area)
{
    InkPage page{QImage(area.size() + 2 * QSize(kPadding, kPadding), QImage::Format_Grayscale8),
                 area.top() - kPadding};
    page.pixels.fill(Qt::white);
    return page;
}

// The pixels around a shape come along in their own shade, which keeps thin strokes joined.
InkPage pageOf(const Luma& luma, const Row& row, int paper)
{
    InkPage page = blankPageFor(row.bounds);
    page.isOneLine = std::ranges::any_of(row.shapes, [&](const Shape& shape) {
        return row.bounds.height() <= kLineToShapeHeight * shape.bounds.height();
    });
    const QPoint shift = QPoint(kPadding, kPadding) - row.bounds.topLeft();
    uchar* bits = page.pixels.bits();
    const qsizetype stride = page.pixels.bytesPerLine();
    const auto draw = [&](QPoint at) {
        const QPoint to = at + shift;
        bits[to.y() * stride + to.x()] = std::min(255, 255 * (255 - luma.at(at)) / (255 - paper));
    };
    for (const Shape& shape : row.shapes) {
        for (const QPoint at : shape.pixels) {
            draw(at);
            for (const QPoint side : kSides)
                draw(at + side);
        }
    }
    return page;
}

InkPages pagesOf(const Luma& luma, std::vector<Shape> shapes, int paper)
{
    InkPages pages;
    for (Row& row : rowsOf(std::move(shapes))) {
        dropDimShapes(row);
        pages.push_back(pageOf(luma, row, paper));
    }
    return pages;
}

}  // namespace

InkPages outlinedInk(const QImage& image)
{
    const Luma luma(image);
    std::vector<Shape> shapes = shapesOf(luma, kBright);
    std::erase_if(shapes, [&](const Shape& shape) { return !isOutlined(luma, shape); });
    return pagesOf(luma, std::move(shapes), 0);
}

InkPages whiteInk(const QImage& image)
{
    const Luma luma(image);
    return pagesOf(luma, shapesOf(luma, kWhite), kBright);
}

InkPage plainInk(const QImage& image)
{
    InkPage page = blankPageFor(image.rect());
    std::int64_t light = 0;
    for (int y = 0; y < image.height(); ++y) {
        const std::span row(image.constScanLine(y), image.width());
        light += std::ranges::count_if(row, [](uchar level) { return level >= 128; });
    }
    const bool onDark = 2 * light < std::int64_t{image.width()} * image.height();
    for (int y = 0; y < image.height(); ++y) {
        std::transform(image.constScanLine(y), image.constScanLine(y) + image.width(),
                       page.pixels.scanLine(y + kPadding) + kPadding,
                       [onDark](uchar level) { return onDark ? 255 - level : level; });
    }
    return page;
}

}  // namespace vl
