#include "ocr_bridge/upright.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vl::ink {
namespace {

constexpr int kDark = 128;
// The leans tried: the renderers' slant of a fifth, and a little either side of it.
constexpr std::array<double, 4> kLeans = {0.15, 0.2, 0.25, 0.3};
// Set upright, the stems of a slanted line make the columns this much denser, counted as the sum
// of their squares; an upright line's do not grow so when pushed aslant.
constexpr double kLeastGain = 1.05;
constexpr int kLeastDarkPixels = 200;
// A character or two alone may lean by their own strokes, as the left stroke of 八 does: the lean
// is told only from a line of several characters.
constexpr int kLeastCharactersToTell = 4;

// The sum of the squares of the columns' dark pixels, the rows pushed back by `lean`.
double stemDensityOf(const QImage& page, double lean)
{
    const int height = page.height();
    const double middle = (height - 1) / 2.0;
    std::vector<int> columns(std::size_t(page.width()) + std::size_t(height), 0);
    const int offset = height / 2;
    for (int y = 0; y < height; ++y) {
        const uchar* row = page.constScanLine(y);
        const int shift = int(std::lround(lean * (middle - y)));
        for (int x = 0; x < page.width(); ++x) {
            if (row[x] < kDark) {
                const int to = x - shift + offset;
                if (to >= 0 && to < int(columns.size()))
                    ++columns[std::size_t(to)];
            }
        }
    }
    double sum = 0;
    for (const int count : columns)
        sum += double(count) * count;
    return sum;
}

struct Ink {
    int pixels = 0;
    QRect bounds;
};

Ink inkOf(const QImage& page)
{
    Ink ink;
    int left = page.width();
    int right = -1;
    int top = page.height();
    int bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            if (row[x] < kDark) {
                ++ink.pixels;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= 0)
        ink.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return ink;
}

// Pushes each row back by `lean` about the middle row, filling what comes in with paper.
QImage pushedBack(const QImage& pixels, double lean)
{
    if (pixels.isNull())
        return pixels;
    QImage out(pixels.size(), QImage::Format_Grayscale8);
    out.fill(Qt::white);
    const int height = pixels.height();
    const double middle = (height - 1) / 2.0;
    for (int y = 0; y < height; ++y) {
        const uchar* from = pixels.constScanLine(y);
        uchar* to = out.scanLine(y);
        const double shift = lean * (middle - y);
        const int whole = int(std::floor(shift));
        const double part = shift - whole;
        for (int x = 0; x < pixels.width(); ++x) {
            const int a = x + whole;
            const auto at = [&](int column) {
                return column >= 0 && column < pixels.width() ? from[column] : uchar(255);
            };
            to[x] = uchar(std::lround((1 - part) * at(a) + part * at(a + 1)));
        }
    }
    return out;
}

QRect pushedBack(const QRect& rect, double lean, int height)
{
    const double middle = (height - 1) / 2.0;
    return rect.translated(-int(std::lround(lean * (middle - rect.center().y()))), 0);
}

}  // namespace

std::optional<double> leanOf(const QImage& page)
{
    if (page.isNull())
        return std::nullopt;
    const Ink ink = inkOf(page);
    if (ink.pixels < kLeastDarkPixels
        || ink.bounds.width() < kLeastCharactersToTell * ink.bounds.height())
        return std::nullopt;
    const double upright = stemDensityOf(page, 0);
    double best = upright;
    std::optional<double> lean;
    for (const double tried : kLeans) {
        if (const double density = stemDensityOf(page, tried); density > best) {
            best = density;
            lean = tried;
        }
    }
    if (!lean || best < kLeastGain * upright)
        return std::nullopt;
    return lean;
}

InkPage upright(const InkPage& page, double lean)
{
    InkPage set = page;
    const int height = page.pixels.height();
    set.pixels = pushedBack(page.pixels, lean);
    set.withoutStrokesApart = pushedBack(page.withoutStrokesApart, lean);
    set.withinOutline = pushedBack(page.withinOutline, lean);
    for (QRect& loose : set.loose)
        loose = pushedBack(loose, lean, height);
    if (set.stopOfIdeographs)
        set.stopOfIdeographs = pushedBack(*set.stopOfIdeographs, lean, height);
    return set;
}

}  // namespace vl::ink
