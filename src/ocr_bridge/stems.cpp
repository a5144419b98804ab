#include "ocr_bridge/stems.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vl::stems {
namespace {

// How far the ink of some rows of a stroke reaches beyond either side of its stem: each pixel's
// darkness times its distance from the stem's edge.
struct Reach {
    double left = 0;
    double right = 0;
    double both() const { return left + right; }
};

// The middle and the half width of a stroke's stem, away from its ends.
struct Stem {
    double middle = 0;
    double halfWidth = 0;
};

Stem stemOf(const QImage& page, const QRect& stroke)
{
    double weight = 0;
    double moment = 0;
    const int quarter = stroke.height() / 4;
    int rows = 0;
    for (int y = stroke.top() + quarter; y <= stroke.bottom() - quarter; ++y, ++rows) {
        for (int x = stroke.left(); x <= stroke.right(); ++x) {
            weight += darkness(page.constScanLine(y)[x]);
            moment += x * darkness(page.constScanLine(y)[x]);
        }
    }
    if (weight == 0)
        return {stroke.center().x() + 0.5, 0.5};
    return {moment / weight, weight / rows / 2};
}

// The rows of a stroke's ends reach a row past a stroke a pixel high, which may lie at the page's
// edge: they are measured within the page.
Reach reachOf(const QImage& page, const QRect& stroke, const Stem& stem, int firstRow, int lastRow)
{
    Reach reach;
    for (int y = std::max(firstRow, 0); y <= std::min(lastRow, page.height() - 1); ++y) {
        for (int x = stroke.left(); x <= stroke.right(); ++x) {
            const double off = x - stem.middle;
            const double beyond = std::abs(off) - stem.halfWidth;
            if (beyond > 0)
                (off < 0 ? reach.left : reach.right) += beyond * darkness(page.constScanLine(y)[x]);
        }
    }
    return reach;
}

}  // namespace

double darkness(uchar pixel)
{
    return (255 - pixel) / 255.0;
}

std::optional<Stroke> firstStrokeOf(const QImage& page, const QRect& box)
{
    const QRect rows = box.adjusted(0, -1, 0, 1).intersected(page.rect());
    if (rows.isEmpty())
        return std::nullopt;
    const auto hasInk = [&](int x) {
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            if (page.constScanLine(y)[x] < kSeen)
                return true;
        }
        return false;
    };
    int left = rows.left();
    if (hasInk(left)) {
        while (left > 0 && hasInk(left - 1))
            --left;
    } else {
        while (left < rows.right() && !hasInk(left))
            ++left;
        if (!hasInk(left))
            return std::nullopt;
    }
    int right = left;
    while (right + 1 < page.width() && hasInk(right + 1))
        ++right;
    const auto rowHasInk = [&](int y) {
        const uchar* row = page.constScanLine(y);
        return std::any_of(row + left, row + right + 1, [](uchar pixel) { return pixel < kSeen; });
    };
    int top = rows.top();
    while (!rowHasInk(top))
        ++top;
    int bottom = rows.bottom();
    while (!rowHasInk(bottom))
        --bottom;
    int gap = 0;
    while (right + gap + 1 < page.width() && gap <= bottom - top && !hasInk(right + gap + 1))
        ++gap;
    return Stroke{QRect(QPoint(left, top), QPoint(right, bottom)), gap};
}

StemShape shapeOf(const QImage& page, const QRect& stroke)
{
    constexpr double kEndShare = 1.0 / 6;  // of its height: the rows of its top and of its foot
    constexpr double kLeastShare = 0.35;   // of the reach of its serif to one side, to the other
    const int height = stroke.height();
    const Stem stem = stemOf(page, stroke);
    const int ends = std::max(2, int(kEndShare * height));
    const Reach head = reachOf(page, stroke, stem, stroke.top(), stroke.top() + ends - 1);
    const Reach foot = reachOf(page, stroke, stem, stroke.bottom() - ends + 1, stroke.bottom());
    // Blur spreads the edge of a stem by about a pixel, whose weight grows with the letter.
    const double slack = 0.0025 * height * height;
    if (head.both() > 3 * foot.both() + slack)
        return StemShape::BarOnTop;
    // An I is alike at both ends, so a foot much wider than its top is the base of a 1, or the
    // foot of a serif l, whose flag blurred away. Small print may lay the serifs of an I on
    // pixels unevenly, by the blur of each end.
    if (foot.both() > 3 * head.both() + 2 * slack)
        return StemShape::Flag;
    const auto isOneSided = [&](double more, double less) { return more > 2 * less + slack; };
    if (isOneSided(foot.left, foot.right) || isOneSided(foot.right, foot.left)
        || isOneSided(head.right, head.left))
        return StemShape::None;
    if (head.left > slack && head.right < kLeastShare * head.left)
        return StemShape::Flag;
    const bool isSerifed =
        head.both() > slack && foot.both() > slack && head.left >= kLeastShare * head.right;
    return isSerifed ? StemShape::SerifedI : StemShape::Upright;
}

bool isEvenlyBarred(const QImage& page, const QRect& stroke)
{
    constexpr double kEndShare = 1.0 / 6;   // of its height: the rows of its top and of its foot
    constexpr double kLeastEvenness = 0.5;  // of the longer of two bars, the shorter's reach
    constexpr double kMostStem = 0.35;      // of its height, the stem's width
    const int height = stroke.height();
    if (stemSpanOf(page, stroke) > kMostStem * height || !isUpright(page, stroke))
        return false;
    const Stem stem = stemOf(page, stroke);
    const int ends = std::max(2, int(kEndShare * height));
    const Reach head = reachOf(page, stroke, stem, stroke.top(), stroke.top() + ends - 1);
    const Reach foot = reachOf(page, stroke, stem, stroke.bottom() - ends + 1, stroke.bottom());
    const double slack = 0.0025 * height * height;
    const auto areAlike = [&](double a, double b) {
        return a > slack && b > slack && std::min(a, b) >= kLeastEvenness * std::max(a, b);
    };
    return areAlike(head.left, head.right) && areAlike(foot.left, foot.right)
           && areAlike(head.both(), foot.both());
}

bool isBarredCapitalI(const QImage& page, const QRect& stroke)
{
    constexpr double kMostWidth = 1.0;  // of its height, with its bars
    return stroke.width() <= kMostWidth * stroke.height() && isEvenlyBarred(page, stroke);
}

std::optional<double> stemWidthOf(const QImage& page, int left, int right, int top, int bottom)
{
    constexpr int kPaper = 250;          // brighter is the page
    constexpr double kMostDrift = 1.5;   // pixels, of a run's middle from row to row
    constexpr double kMostSpread = 1.5;  // of the narrowest row's width, the widest's
    left = std::max(left, 0);
    right = std::min(right, page.width() - 1);
    if (left > right || top < 0 || bottom >= page.height() || top > bottom)
        return std::nullopt;
    double sum = 0;
    double narrowest = std::numeric_limits<double>::max();
    double widest = 0;
    double leftmost = std::numeric_limits<double>::max();
    double rightmost = std::numeric_limits<double>::lowest();
    for (int y = top; y <= bottom; ++y) {
        const uchar* row = page.constScanLine(y);
        const uchar* darkest = std::min_element(row + left, row + right + 1);
        if (*darkest >= kSeen)
            return std::nullopt;
        double width = 0;
        double moment = 0;
        for (auto x = darkest - row; x >= 0 && row[x] < kPaper; --x) {
            width += darkness(row[x]);
            moment += double(x) * darkness(row[x]);
        }
        for (auto x = darkest - row + 1; x < page.width() && row[x] < kPaper; ++x) {
            width += darkness(row[x]);
            moment += double(x) * darkness(row[x]);
        }
        sum += width;
        narrowest = std::min(narrowest, width);
        widest = std::max(widest, width);
        leftmost = std::min(leftmost, moment / width);
        rightmost = std::max(rightmost, moment / width);
    }
    if (rightmost - leftmost > kMostDrift || widest > kMostSpread * narrowest)
        return std::nullopt;
    return sum / (bottom - top + 1);
}

bool isUpright(const QImage& page, const QRect& stroke)
{
    for (int y = stroke.top(); y <= stroke.bottom(); ++y) {
        const uchar* row = page.constScanLine(y);
        if (std::none_of(row + stroke.left(), row + stroke.right() + 1,
                         [](uchar pixel) { return pixel < kSeen; }))
            return false;
    }
    const int quarter = stroke.height() / 4;
    return stemWidthOf(page, stroke.left(), stroke.right(), stroke.top() + quarter,
                       stroke.bottom() - quarter)
        .has_value();
}

bool isSlantedBar(const QImage& page, const QRect& stroke)
{
    constexpr double kLeastSlant = 0.08;   // columns a row, of its middle
    constexpr double kMostSlant = 0.4;     // steeper is no letter's stem
    constexpr double kMostWidening = 1.3;  // of the usual row's width, a row's
    constexpr double kMostDrift = 1.0;  // pixels, of a row's middle from the line, and of its width
    constexpr int kEnds = 2;            // rows at either end, which blur may narrow
    std::vector<double> middles;
    std::vector<double> widths;
    for (int y = stroke.top(); y <= stroke.bottom(); ++y) {
        const uchar* row = page.constScanLine(y);
        int first = stroke.right() + 1;
        int last = stroke.left() - 1;
        for (int x = stroke.left(); x <= stroke.right(); ++x) {
            if (row[x] < kSeen) {
                first = std::min(first, x);
                last = x;
            }
        }
        // A row of two runs is no bar's.
        if (last < first
            || std::any_of(row + first, row + last + 1, [](uchar pixel) { return pixel >= kSeen; }))
            return false;
        middles.push_back((first + last) / 2.0);
        widths.push_back(last - first + 1);
    }
    const auto rows = std::ssize(middles);
    if (rows < 4 * kEnds)
        return false;
    // The line through the middles of the rows, by least squares.
    double sumY = 0;
    double sumM = 0;
    double sumYY = 0;
    double sumYM = 0;
    for (std::ptrdiff_t y = 0; y < rows; ++y) {
        sumY += double(y);
        sumM += middles[std::size_t(y)];
        sumYY += double(y * y);
        sumYM += double(y) * middles[std::size_t(y)];
    }
    const double n = double(rows);
    const double slope = (n * sumYM - sumY * sumM) / (n * sumYY - sumY * sumY);
    const double offset = (sumM - slope * sumY) / n;
    if (std::abs(slope) < kLeastSlant || std::abs(slope) > kMostSlant)
        return false;
    std::vector<double> sorted = widths;
    std::ranges::sort(sorted);
    const double usual = sorted[sorted.size() / 2];
    for (std::ptrdiff_t y = 0; y < rows; ++y) {
        const double width = widths[std::size_t(y)];
        const bool isEnd = y < kEnds || y >= rows - kEnds;
        if (std::abs(middles[std::size_t(y)] - (offset + slope * double(y))) > kMostDrift + 0.5
            || width > kMostWidening * usual + kMostDrift
            || (!isEnd && width < usual / kMostWidening - kMostDrift))
            return false;
    }
    return true;
}

int stemSpanOf(const QImage& page, const QRect& stroke)
{
    const int quarter = stroke.height() / 4;
    int span = 0;
    for (int x = stroke.left(); x <= stroke.right(); ++x) {
        for (int y = stroke.top() + quarter; y <= stroke.bottom() - quarter; ++y) {
            if (page.constScanLine(y)[x] < kSeen) {
                ++span;
                break;
            }
        }
    }
    return span;
}

bool isStem(const QImage& page, const QRect& stroke, int height)
{
    constexpr int kLeastHeight = 7;
    constexpr double kMostWidth = 0.35;         // of the height, of the stem
    constexpr double kMostSerifedWidth = 0.55;  // of the height, with its serifs
    return stroke.height() >= kLeastHeight && stemSpanOf(page, stroke) <= kMostWidth * height
           && stroke.width() <= kMostSerifedWidth * height && isUpright(page, stroke);
}

const QString& strokeSigns()
{
    static const QString signs = QStringLiteral("Il|!\\/[]()TtfHNM");
    return signs;
}

bool areBarred(const QImage& page, const QRect& left, const QRect& right)
{
    constexpr int kLeastBulge = 2;  // pixels, of both edges
    const auto bulgeOf = [&](const QRect& stroke, bool rightEdge) {
        const int quarter = stroke.height() / 4;
        int least = std::numeric_limits<int>::max();
        int most = std::numeric_limits<int>::min();
        for (int y = stroke.top() + quarter; y <= stroke.bottom() - quarter; ++y) {
            const uchar* row = page.constScanLine(y);
            int edge = rightEdge ? stroke.left() : stroke.right();
            for (int x = stroke.left(); x <= stroke.right(); ++x) {
                if (row[x] < kSeen) {
                    edge = rightEdge ? x : std::min(edge, x);
                    if (!rightEdge)
                        break;
                }
            }
            const int outward = rightEdge ? edge : -edge;
            least = std::min(least, outward);
            most = std::max(most, outward);
        }
        return most - least;
    };
    return bulgeOf(left, true) + bulgeOf(right, false) >= kLeastBulge;
}

double topOf(const QImage& page, const QRect& stroke)
{
    // A sign's box as Tesseract gives it may reach past the page's edge, where there is no ink.
    const QRect within = stroke.intersected(page.rect());
    if (within.isEmpty())
        return stroke.top();
    const auto darkest = [&](int y) {
        const uchar* row = page.constScanLine(y);
        return darkness(*std::min_element(row + within.left(), row + within.right() + 1));
    };
    const double stem = darkest(within.center().y());
    if (stem == 0)
        return within.top();
    double top = within.top();
    for (int y = within.top(); y < within.center().y(); ++y)
        top += 1 - std::min(1.0, darkest(y) / stem);
    return top;
}

double fineTopOf(const QImage& page, const QRect& box)
{
    constexpr int kMostEdgeRows = 3;  // over which scaling blurs an edge
    const QRect within = box.intersected(page.rect());
    // From a row above the box, for Tesseract's boxes are rough.
    const int top = inkTop(page, within.adjusted(0, -1, 0, 0), kSeen);
    if (top > within.bottom())
        return top;
    const auto darkestOf = [&](int y) {
        const uchar* row = page.constScanLine(y);
        return darkness(*std::min_element(row + within.left(), row + within.right() + 1));
    };
    double full = 0;
    for (int y = top; y <= within.bottom(); ++y)
        full = std::max(full, darkestOf(y));
    double fine = top;
    for (int y = top; y <= std::min(within.bottom(), top + kMostEdgeRows - 1); ++y) {
        const double share = darkestOf(y) / full;
        if (share >= 1)
            break;
        fine += 1 - share;
    }
    return fine;
}

bool isUnbroken(const QImage& page, const QRect& stroke)
{
    for (int y = stroke.top() + 1; y < stroke.bottom(); ++y) {
        const uchar* row = page.constScanLine(y);
        if (std::none_of(row + stroke.left(), row + stroke.right() + 1,
                         [](uchar pixel) { return pixel < kInk; }))
            return false;
    }
    return true;
}

// The first row with ink, darker than `level`, in `box`.
int inkTop(const QImage& pixels, const QRect& box, int level)
{
    const QRect within = box.intersected(pixels.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        if (std::any_of(row + within.left(), row + within.right() + 1,
                        [&](uchar pixel) { return pixel < level; }))
            return y;
    }
    return within.bottom() + 1;
}

// The first row with ink of a word's first sign: of the columns from the word's left up to the
// first without ink.
int firstSignTop(const QImage& pixels, const QRect& box)
{
    const QRect within = box.intersected(pixels.rect());
    int top = within.bottom() + 1;
    for (int x = within.left(); x <= within.right(); ++x) {
        int y = within.top();
        while (y <= within.bottom() && pixels.constScanLine(y)[x] >= kInk)
            ++y;
        if (y > within.bottom() && x > within.left())
            break;
        top = std::min(top, y);
    }
    return top;
}

std::optional<QRect> capitalIOfJoinedSerifs(const QImage& page, const QRect& stroke)
{
    constexpr double kLeastStem = 0.7;  // of its height, the rows with ink of a stem's column
    constexpr double kEndShare = 0.1;   // of its height: the rows of its serifs
    constexpr double kLeastFoot = 0.5;  // of the top's reach to the left, the foot's
    const int height = stroke.height();
    const int ends = std::max(1, int(kEndShare * height));
    const auto hasInk = [&](int x, int firstRow, int lastRow) {
        for (int y = firstRow; y <= lastRow; ++y) {
            if (page.constScanLine(y)[x] < kSeen)
                return true;
        }
        return false;
    };
    const auto isStemColumn = [&](int x) {
        int rows = 0;
        for (int y = stroke.top(); y <= stroke.bottom(); ++y)
            rows += page.constScanLine(y)[x] < kSeen ? 1 : 0;
        return rows >= kLeastStem * height;
    };
    int stemLeft = stroke.left();
    while (stemLeft <= stroke.right() && !isStemColumn(stemLeft))
        ++stemLeft;
    if (stemLeft > stroke.right())
        return std::nullopt;
    int stemRight = stemLeft;
    while (stemRight < stroke.right() && isStemColumn(stemRight + 1))
        ++stemRight;
    const int topRows = stroke.top() + ends - 1;
    const int footRows = stroke.bottom() - ends + 1;
    const auto reachLeft = [&](int firstRow, int lastRow) {
        int x = stemLeft;
        while (x > stroke.left() && hasInk(x - 1, firstRow, lastRow))
            --x;
        return stemLeft - x;
    };
    const int headLeft = reachLeft(stroke.top(), topRows);
    const int footLeft = reachLeft(footRows, stroke.bottom());
    int right = stemRight;
    while (right < stroke.right() && right - stemRight <= headLeft
           && hasInk(right + 1, stroke.top(), topRows))
        ++right;
    const int headRight = right - stemRight;
    if (headLeft < 1 || headRight < 1 || headRight > headLeft || 2 * headRight + 1 < headLeft
        || footLeft < kLeastFoot * headLeft || right >= stroke.right()
        || !hasInk(right + 1, footRows, stroke.bottom()))
        return std::nullopt;
    return QRect(stroke.topLeft(), QPoint(right, stroke.bottom()));
}

}  // namespace vl::stems
