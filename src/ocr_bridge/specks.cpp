#include "ocr_bridge/specks.h"

#include "ocr_bridge/ellipses.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>

namespace vl::ink {
namespace {

// The characters of one line of ideographs fill one band, as high as they are, from which scenery
// that touches their outline reaches out above or below: what lies beyond it is not theirs. The
// thin bars and dots at the top and foot of characters are shapes of their own, and mark it. The
// band is the one that most of the line's shapes of a letter's size fill: over a dark picture of
// bright cells, a blob of them as large lets itself in above or below, and must not widen it.
void cutAtTheBand(Row& row, int top, int bottom)
{
    for (Shape& shape : row.shapes) {
        if (shape.bounds.top() >= top && shape.bounds.bottom() <= bottom)
            continue;
        std::erase_if(shape.pixels, [&](QPoint at) { return at.y() < top || at.y() > bottom; });
        shape.bounds = {};
        for (const QPoint at : shape.pixels)
            shape.bounds |= QRect(at, QSize(1, 1));
    }
    std::erase_if(row.shapes, [](const Shape& shape) { return shape.pixels.empty(); });
}

// Whether two small signs follow each other as the points of "……" or "..." do: of a size, at one
// height and close.
bool isNextPoint(const QRect& a, const QRect& b, int letter)
{
    const auto near = [](int x, int y) { return 2 * std::abs(x - y) <= std::max(x, y); };
    const int gap = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
    return near(a.width(), b.width()) && near(a.height(), b.height())
           && 8 * std::abs(a.center().y() - b.center().y()) <= letter && 2 * gap <= letter;
}

// Adds to `kept` the signs of `small` that follow one of them as the points of "..." do, and those
// that follow these in turn. Over a texture of fine cells a row holds thousands of small signs, so
// each is compared only with those whose left edge lies close enough to it to follow it: one of a
// point's size, at most twice as wide, ends no farther from it than half a letter.
void addPointsThatFollow(std::vector<QRect>& kept, std::vector<QRect> small, int letter)
{
    std::ranges::sort(small, {}, &QRect::left);
    std::vector<bool> taken(small.size());
    for (std::size_t next = 0; next < kept.size(); ++next) {
        const QRect point = kept[next];
        const auto from = std::ranges::lower_bound(small, point.left() - letter - 2 * point.width(),
                                                   {}, &QRect::left);
        const auto to = std::ranges::upper_bound(small, point.right() + letter, {}, &QRect::left);
        for (auto sign = from; sign != to; ++sign) {
            const auto at = std::size_t(sign - small.begin());
            if (!taken[at] && isNextPoint(point, *sign, letter)) {
                taken[at] = true;
                kept.push_back(*sign);
            }
        }
    }
}

// Blobs of a detailed picture as large as the strokes of a character lie strewn along a line of
// ideographs, far beyond its ends, where Tesseract reads them as signs joined to the line's first
// or last word. The characters of a line follow each other closely, and a group of shapes set
// apart from them by more than two characters, none of which is nearly as large as a character,
// is picture.
void dropBlobsSetApart(Row& row, int letter)
{
    constexpr int kFarthestGapInLetters = 2;
    const auto isCharacter = [&](const Shape& shape) {
        return 4 * std::max(shape.bounds.width(), shape.bounds.height()) >= 3 * letter;
    };
    std::ranges::sort(row.shapes, {}, [](const Shape& shape) { return shape.bounds.left(); });
    std::vector<Shape> kept;
    std::vector<Shape> group;
    int right = std::numeric_limits<int>::min();
    const auto close = [&] {
        if (std::ranges::any_of(group, isCharacter))
            std::ranges::move(group, std::back_inserter(kept));
        group.clear();
    };
    for (Shape& shape : row.shapes) {
        if (!group.empty() && shape.bounds.left() - right > kFarthestGapInLetters * letter)
            close();
        right = group.empty() ? shape.bounds.right() : std::max(right, shape.bounds.right());
        group.push_back(std::move(shape));
    }
    close();
    row.shapes = std::move(kept);
}

// Through the counter of an o, a b or a c the picture shows, and where a lamp or a lit wall lies
// behind it, that bit of picture is outlined by the letter's own outline and as bright as ink: it
// stands inside the letter as a shape of its own, and Tesseract reads the letter as another or
// leaves it out ("bak" for "back"). Such a shape lies below the letter's top and above the
// baseline, at most half as tall as the letter, with its middle within the letter's bounds, and
// the letter's ink stands above it, below it and to one side at least: the open side of a c lets
// it reach beyond. A piece of a letter that blur parted from it, or of two letters run together,
// has the rest of them beside it, not round it; no mark of a line lies so either, for its stops
// and commas reach the baseline and its quotes stand beside a letter. A character does, as the
// inner box of 回, so only letters are judged so.
bool liesInsideTheCounterOf(const Shape& letter, const QRect& inner)
{
    constexpr int kLeastMargin = 10;  // a tenth of the letter's height, below its top
    const QRect& bounds = letter.bounds;
    const QPoint middle = inner.center();
    if (!(bounds.left() < inner.left() && middle.x() < bounds.right()
          && kLeastMargin * (inner.top() - bounds.top()) >= bounds.height()
          && inner.bottom() < bounds.bottom() && 2 * inner.height() <= bounds.height()
          && inner.width() < bounds.width()))
        return false;
    const ShapeMask mask(letter);
    const auto meets = [&](QPoint step) {
        for (QPoint at = middle; bounds.contains(at); at += step) {
            if (mask.contains(at))
                return true;
        }
        return false;
    };
    return meets({0, -1}) && meets({0, 1}) && (meets({-1, 0}) || meets({1, 0}));
}

// The reaches of a row's letters, of which those that meet a sign start no farther to its left than
// the widest of them is wide: over a texture of fine cells a row holds thousands of specks and
// hundreds of blobs of a letter's size, and each speck is judged by the few reaches near it.
class Reaches {
public:
    explicit Reaches(std::vector<QRect> reaches) : reaches_(std::move(reaches))
    {
        std::ranges::sort(reaches_, {}, &QRect::left);
        for (const QRect& reach : reaches_)
            widest_ = std::max(widest_, reach.width());
    }

    bool meet(const QRect& sign) const
    {
        const auto from =
            std::ranges::lower_bound(reaches_, sign.left() - widest_, {}, &QRect::left);
        const auto to = std::ranges::upper_bound(reaches_, sign.right(), {}, &QRect::left);
        return std::any_of(from, to, [&](const QRect& reach) { return reach.intersects(sign); });
    }

private:
    std::vector<QRect> reaches_;
    int widest_ = 0;
};

auto cornersOf(const QRect& rect)
{
    return std::tuple(rect.left(), rect.top(), rect.right(), rect.bottom());
}

// How far the foot of a sign on the baseline may lie from it, by the rounding of a pixel or two.
constexpr int kBaselineSlack = 2;

// The least side of a mark of a line, as a stop or the dot of an i, in pixels: a cell of a texture
// as fine as the pixels is one.
constexpr int kLeastMarkSide = 2;

// The signs other than letters lie within a letter's reach of one, as a dot, a comma or an accent
// does, or follow such a sign as the points of an ellipsis do, on the baseline where one is given;
// the rest are picture.
template <class IsLetter>
void dropSpecksBeyondLetters(Row& row, IsLetter isLetter, int letter,
                             std::optional<int> baseline = {}, const std::vector<QRect>& dots = {})
{
    const auto onTheBaseline = [&](const QRect& sign) {
        return !baseline || std::abs(sign.bottom() - *baseline) <= kBaselineSlack;
    };
    std::vector<QRect> reaches;
    std::vector<QRect> small;
    for (const Shape& shape : row.shapes) {
        if (isLetter(shape))
            reaches.push_back(shape.bounds.adjusted(-letter, -letter / 4, letter, letter / 4));
        else
            small.push_back(shape.bounds);
    }
    const Reaches letters(std::move(reaches));
    std::vector<QRect> kept;
    std::erase_if(small, [&](const QRect& sign) {
        const bool near = letters.meet(sign);
        if (near)
            kept.push_back(sign);
        return near;
    });
    std::erase_if(small, [&](const QRect& sign) { return !onTheBaseline(sign); });
    addPointsThatFollow(kept, std::move(small), letter);
    std::ranges::copy(dots, std::back_inserter(kept));
    std::ranges::sort(kept, {}, cornersOf);
    std::erase_if(row.shapes, [&](const Shape& shape) {
        return !isLetter(shape)
               && !std::ranges::binary_search(kept, cornersOf(shape.bounds), {}, cornersOf);
    });
}

// The bottom at which most of `bottoms` lie, give or take the rounding of a pixel or two: the
// baseline on which a line's letters stand, where specks of the picture lie at every height.
int commonBaselineOf(const std::vector<int>& bottoms)
{
    constexpr int kSlack = 2;
    const auto near = [&](int bottom) {
        return std::ranges::count_if(bottoms,
                                     [&](int other) { return std::abs(other - bottom) <= kSlack; });
    };
    return *std::ranges::max_element(bottoms, {}, near);
}

// The widest run of columns without ink between the first and the last shape of a row, but for
// those where `endsASentence` says a sentence ends at the column before them: a typist parts
// sentences, and two speakers on one line, by more than a space.
template <class EndsASentence>
int widestGapOf(const Row& row, EndsASentence endsASentence)
{
    std::vector<std::pair<int, int>> spans;
    for (const Shape& shape : row.shapes)
        spans.emplace_back(shape.bounds.left(), shape.bounds.right());
    std::ranges::sort(spans);
    int widest = 0;
    int reach = spans.empty() ? 0 : spans.front().second;
    for (const auto& [left, right] : spans) {
        if (left - reach - 1 > widest && !endsASentence(reach))
            widest = left - reach - 1;
        reach = std::max(reach, right);
    }
    return widest;
}

// The columns of each sign of `spans`, from the left, where the shapes of its ink at two levels
// overlap, and the stems of an m that blur parted stand a pixel apart: the signs of a monospaced
// line, each in a cell of its own, stand further apart.
std::vector<std::pair<int, int>> signColumnsOf(std::vector<std::pair<int, int>> spans)
{
    constexpr int kMostGapWithinASign = 1;
    std::ranges::sort(spans);
    std::vector<std::pair<int, int>> signs;
    for (const auto& [left, right] : spans) {
        if (!signs.empty() && left <= signs.back().second + 1 + kMostGapWithinASign)
            signs.back().second = std::max(signs.back().second, right);
        else
            signs.emplace_back(left, right);
    }
    return signs;
}

// The pitch of the cells of a line of a monospaced face: each letter stands in the middle of a
// cell as wide as an m, so the centres of letters side by side lie a whole number of cells apart,
// narrow letters' and wide ones' alike, where those of a proportional face lie as far apart as the
// letters are wide. None for a proportional face, or where the line has too few letters to tell.
template <class IsLetter>
std::optional<double> pitchOfLetterCells(const Row& row, IsLetter isLetter)
{
    constexpr std::size_t kLeastLetters = 12;
    // How far a centre may lie off its cell's, as a share of a cell: the hook of an f or a j, the
    // arm of an r, draws a letter's middle aside.
    constexpr double kMostOffCell = 0.25;
    constexpr double kLeastOnCells = 0.8;  // of the steps from a letter to the next
    constexpr double kMostCellsOfALetter = 1.2;
    std::vector<std::pair<int, int>> spans;
    for (const Shape& shape : row.shapes) {
        if (isLetter(shape))
            spans.emplace_back(shape.bounds.left(), shape.bounds.right());
    }
    const std::vector<std::pair<int, int>> letters = signColumnsOf(std::move(spans));
    if (letters.size() < kLeastLetters)
        return std::nullopt;
    // Steps between centres, counted in half pixels.
    std::vector<int> steps;
    for (std::size_t index = 1; index < letters.size(); ++index) {
        steps.push_back(letters[index].first + letters[index].second - letters[index - 1].first
                        - letters[index - 1].second);
    }
    // A cell is the step between the most letters, which stand side by side within words.
    std::vector<int> sorted = steps;
    std::ranges::sort(sorted);
    const int least = sorted[sorted.size() / 4];
    if (least <= 0)
        return std::nullopt;
    std::vector<int> single;
    std::ranges::copy_if(sorted, std::back_inserter(single),
                         [&](int step) { return 4 * step <= 5 * least; });
    const double pitch = medianOf(single) / 2.0;
    const auto isOnCells = [&](int step) {
        const double count = step / 2.0 / pitch;
        return count >= 1 - kMostOffCell && std::abs(count - std::round(count)) <= kMostOffCell;
    };
    const auto onCells = std::ranges::count_if(steps, isOnCells);
    if (onCells < kLeastOnCells * double(steps.size()))
        return std::nullopt;
    // Small letters of a proportional face, as n, a, o and g, are about as wide as each other and
    // follow at one pitch too, but its letters set close meet in shapes wider than a cell: every
    // letter of a monospaced face keeps within its own, but for a speck of the picture beside one.
    const auto widerThanACell = std::ranges::count_if(letters, [&](const auto& letter) {
        return letter.second - letter.first + 1 > kMostCellsOfALetter * pitch;
    });
    if (widerThanACell > 1)
        return std::nullopt;
    return pitch;
}

// Whether a line of a monospaced face lost letters: in it a space is a cell of its own, wider than
// a letter is tall, and the gap beside a narrow letter reaches on to the middle of the cells on
// either side, so only two empty cells or more between signs tell of one lost, a stop, a comma or
// an apostrophe filling a cell as a letter does, but for those after a sentence's end, as
// `partsSentences` says of the column of the last sign before them.
template <class PartsSentences>
bool lacksLettersInCells(const Row& row, double pitch, PartsSentences partsSentences)
{
    constexpr double kLeastEmptyCellsOfALoss = 1.5;
    std::vector<std::pair<int, int>> spans;
    for (const Shape& shape : row.shapes)
        spans.emplace_back(shape.bounds.left(), shape.bounds.right());
    const std::vector<std::pair<int, int>> signs = signColumnsOf(std::move(spans));
    for (std::size_t index = 1; index < signs.size(); ++index) {
        const auto& [left, right] = signs[index];
        const auto& [leftBefore, rightBefore] = signs[index - 1];
        const double empty = (left + right - leftBefore - rightBefore) / 2.0 / pitch - 1;
        if (empty >= kLeastEmptyCellsOfALoss && !partsSentences(rightBefore))
            return true;
    }
    return false;
}

// The right edges of a row's stops and of the feet of its ? and !: points on the baseline, as wide
// as they are tall, `side` across at least and much smaller than a `letter`.
std::vector<int> rightsOfStops(const Row& row, int baseline, int letter, int side)
{
    const auto near = [](int x, int y) { return 2 * std::abs(x - y) <= std::max(x, y); };
    std::vector<int> rights;
    for (const Shape& shape : row.shapes) {
        const QRect& sign = shape.bounds;
        if (std::abs(sign.bottom() - baseline) <= kBaselineSlack
            && near(sign.width(), sign.height()) && std::min(sign.width(), sign.height()) >= side
            && 2 * std::max(sign.width(), sign.height()) <= letter)
            rights.push_back(sign.right());
    }
    return rights;
}

// Whether a letter is a small one, as a, g or n: at least half as tall as the line's letters, with
// its top lower than the tops of its capitals and tall letters by a fifth of a letter, where an
// x-height lies. A capital or a digit reaches the tall tops.
bool isSmallLetter(const QRect& sign, int tallTop, int letter)
{
    constexpr int kCapitalAboveSmallInLetters = 5;
    return 2 * sign.height() >= letter
           && kCapitalAboveSmallInLetters * (sign.top() - tallTop) >= letter;
}

// Whether a sign is the dot of an i or a j: over a stem that stands from about the x-height of the
// line's small letters, no wider than half its own height, and above it by no more than a face sets
// the two apart, twice the dot's height and half the stem's. The dot is as wide as the stem, or a
// third of it where serifs widen the stem's foot, and as high: a speck as thin above a t is none,
// nor a row of cells a pixel high above an r, whose stem is as narrow in a narrow face. A dot so
// lies above the reach of the small letters beside it, and in a light or a small face it is a few
// pixels, fewer than a stop of the line holds.
bool isDotOverAStem(const QRect& dot, const QRect& stem, int tallTop, int letter)
{
    constexpr int kMostStemToDotWidth = 3;
    const int gap = stem.top() - dot.bottom() - 1;
    const bool isAStem = 2 * stem.width() <= stem.height() + kBaselineSlack;
    const bool isAsWide =
        stem.width() <= kMostStemToDotWidth * dot.width() && dot.width() <= 2 * stem.width();
    const bool isRound = stem.width() <= kMostStemToDotWidth * dot.height();
    return gap >= 0 && gap <= 2 * dot.height() && 2 * gap <= stem.height()
           && stem.left() <= dot.center().x() && dot.center().x() <= stem.right() && isAStem
           && isAsWide && isRound && isSmallLetter(stem, tallTop, letter);
}

// What the shapes of a row that `isLetter` takes for letters measure.
struct LetterMeasures {
    std::vector<int> heights;
    std::vector<int> tops;
    std::vector<int> bottoms;
    std::vector<int> peaks;
};

template <class IsLetter>
LetterMeasures measuresOf(const Row& row, IsLetter isLetter)
{
    LetterMeasures measures;
    for (const Shape& shape : row.shapes) {
        if (isLetter(shape)) {
            measures.heights.push_back(shape.bounds.height());
            measures.tops.push_back(shape.bounds.top());
            measures.bottoms.push_back(shape.bounds.bottom());
            measures.peaks.push_back(shape.peak);
        }
    }
    return measures;
}

// The bounds of the signs of a row that are dots of its i's and j's: two pixels long at least, as a
// cell of a pixel is not, and inked at least `leastPeak`. Over a texture of fine cells a row holds
// thousands of specks, and only those few are set beside its stems.
template <class IsLetter>
std::vector<QRect> dotsOverStems(const Row& row, IsLetter isLetter, int tallTop, int letter,
                                 int leastPeak)
{
    std::vector<QRect> stems;
    for (const Shape& shape : row.shapes) {
        if (isLetter(shape))
            stems.push_back(shape.bounds);
    }
    std::vector<QRect> dots;
    for (const Shape& shape : row.shapes) {
        const QRect& sign = shape.bounds;
        if (isLetter(shape) || shape.peak < leastPeak
            || std::max(sign.width(), sign.height()) < kLeastMarkSide)
            continue;
        if (std::ranges::any_of(stems, [&](const QRect& stem) {
                return isDotOverAStem(sign, stem, tallTop, letter);
            }))
            dots.push_back(sign);
    }
    return dots;
}

// The shapes of the points of an ellipsis that follows the characters of a row of ideographs
// (`arePointsOfAnEllipsis`, `charactersAmong`). A point may be a shape twice over, bright and
// faint: shapes that overlap make one point.
std::vector<Shape> pointsOfAnEllipsisIn(const Row& row)
{
    std::vector<QRect> bounds;
    for (const Shape& shape : row.shapes)
        bounds.push_back(shape.bounds);
    const QRect characters = charactersAmong(bounds);
    if (characters.isEmpty())
        return {};
    std::vector<QRect> points;
    for (const Shape& shape : row.shapes) {
        if (shape.bounds.left() > characters.right())
            points.push_back(shape.bounds);
    }
    std::ranges::sort(points, {}, &QRect::left);
    std::vector<QRect> merged;
    for (const QRect& point : points) {
        if (!merged.empty() && merged.back().intersects(point))
            merged.back() |= point;
        else
            merged.push_back(point);
    }
    if (!arePointsOfAnEllipsis(merged, characters))
        return {};
    std::vector<Shape> shapes;
    std::ranges::copy_if(row.shapes, std::back_inserter(shapes), [&](const Shape& shape) {
        return shape.bounds.left() > characters.right();
    });
    return shapes;
}

// The small shapes of a row that stand alone in the middle of a gap between its characters, as a
// mark does in its full-width cell: within the characters' height, the gap at least half a
// character wide and at most a character and a half, the mark about its middle, and no other ink
// in it. The picture's specks lie anywhere, and over a busy picture many to a gap.
template <class IsLetter>
std::vector<Shape> marksAloneBetweenCharactersOf(const Row& row, IsLetter isLetter, int top,
                                                 int bottom)
{
    const int character = bottom - top + 1;
    std::vector<QRect> letters;
    std::vector<QRect> small;
    for (const Shape& shape : row.shapes)
        (isLetter(shape) ? letters : small).push_back(shape.bounds);
    std::vector<Shape> marks;
    for (const Shape& shape : row.shapes) {
        const QRect& sign = shape.bounds;
        if (isLetter(shape) || sign.top() < top || sign.bottom() > bottom)
            continue;
        std::optional<int> gapLeft;
        std::optional<int> gapRight;
        bool crossed = false;
        for (const QRect& letter : letters) {
            if (letter.right() < sign.left())
                gapLeft = std::max(gapLeft.value_or(letter.right()), letter.right());
            else if (letter.left() > sign.right())
                gapRight = std::min(gapRight.value_or(letter.left()), letter.left());
            else
                crossed = true;
        }
        if (crossed || !gapLeft || !gapRight)
            continue;
        const int gap = *gapRight - *gapLeft - 1;
        const double middle = (*gapLeft + *gapRight) / 2.0;
        if (2 * gap < character || 2 * gap > 3 * character
            || 4 * std::abs(sign.center().x() - middle) > gap)
            continue;
        const QRect near =
            sign.adjusted(-character / 4, -character / 4, character / 4, character / 4);
        const bool alone = std::ranges::all_of(small, [&](const QRect& other) {
            const bool inGap = other.left() > *gapLeft && other.right() < *gapRight
                               && other.bottom() >= top - character / 4
                               && other.top() <= bottom + character / 4;
            return !inGap || near.contains(other);
        });
        if (alone)
            marks.push_back(shape);
    }
    return marks;
}

}  // namespace

void dropFarSpecks(Row& row, int width)
{
    constexpr int kBandMarginInLetters = 5;  // a fifth of a letter
    const int least = int(kLeastLetterHeight * width);
    const auto isLetterSized = [&](const Shape& shape) {
        return std::max(shape.bounds.width(), shape.bounds.height()) >= least;
    };
    const LetterMeasures letters = measuresOf(row, isLetterSized);
    if (letters.heights.empty()) {
        row.shapes.clear();
        return;
    }
    const int letter = quantileOf(letters.heights, 5);
    const int bandTop = quantileOf(letters.tops, 1);
    const int bandBottom = quantileOf(letters.bottoms, 9);
    if (bandBottom - bandTop + 1 <= kLineToShapeHeight * letter) {
        const int margin = letter / kBandMarginInLetters;
        cutAtTheBand(row, bandTop - margin, bandBottom + margin);
    }
    // A brush face breaks its characters into strokes, flat ones among them, and the letter's
    // height that they make is less than a character's: the first point of an ellipsis after the
    // last character lies beyond its reach, and the points were dropped with the specks.
    std::vector<Shape> ellipsis = pointsOfAnEllipsisIn(row);
    // So are its strokes shorter than the gap on either side of a mark that the face sets in the
    // middle of its full-width cell, as faces for traditional print set the comma: such a mark
    // was dropped with the specks.
    std::ranges::move(marksAloneBetweenCharactersOf(row, isLetterSized, bandTop, bandBottom),
                      std::back_inserter(ellipsis));
    dropSpecksBeyondLetters(row, isLetterSized, letter);
    for (Shape& point : ellipsis) {
        if (std::ranges::none_of(row.shapes,
                                 [&](const Shape& shape) { return shape.bounds == point.bounds; }))
            row.shapes.push_back(std::move(point));
    }
    dropBlobsSetApart(row, letter);
    row.bounds = boundsOf(row.shapes);
}

namespace {

// The columns that some of a set of boxes span, told of a run of columns at once.
class ColumnsSpanned {
public:
    explicit ColumnsSpanned(const std::vector<QRect>& boxes)
    {
        if (boxes.empty())
            return;
        first_ = std::ranges::min(boxes, {}, &QRect::left).left();
        const int last = std::ranges::max(boxes, {}, &QRect::right).right();
        std::vector<int> starts(std::size_t(last - first_ + 2));
        for (const QRect& box : boxes) {
            ++starts[std::size_t(box.left() - first_)];
            --starts[std::size_t(box.right() - first_ + 1)];
        }
        // spannedBefore_[i]: how many of the columns from the first up to, not with, first_ + i
        // some box spans.
        spannedBefore_.resize(starts.size() + 1);
        int open = 0;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            open += starts[i];
            spannedBefore_[i + 1] = spannedBefore_[i] + (open > 0 ? 1 : 0);
        }
    }

    // Whether a box spans a column from `left` to `right`, both included.
    bool meets(int left, int right) const
    {
        if (spannedBefore_.empty())
            return false;
        const auto at = [&](int column) {
            return spannedBefore_[std::size_t(
                std::clamp(column - first_, 0, int(spannedBefore_.size()) - 1))];
        };
        return left <= right && at(right + 1) > at(left);
    }

private:
    int first_ = 0;
    std::vector<int> spannedBefore_;
};

}  // namespace

void addBrightSpecksToLoose(std::vector<Row>& rows)
{
    constexpr double kMostSpeckToLetter = 0.45;  // of the height of the line's tall letters
    for (Row& row : rows) {
        std::vector<int> heights;
        for (const Shape& shape : row.shapes)
            heights.push_back(shape.bounds.height());
        if (heights.empty())
            continue;
        const double most = kMostSpeckToLetter * quantileOf(heights, 9);
        const auto isSmall = [&](const QRect& bounds) {
            return std::max(bounds.width(), bounds.height()) < most;
        };
        std::vector<QRect> letters;
        std::vector<int> tops;
        for (const Shape& shape : row.shapes) {
            if (!isSmall(shape.bounds)) {
                letters.push_back(shape.bounds);
                tops.push_back(shape.bounds.top());
            }
        }
        if (letters.empty())
            continue;
        const int smallLetterTop = quantileOf(tops, 5);
        // Over a texture of fine cells a row holds thousands of specks and hundreds of blobs of a
        // letter's size: the stems that may bear a dot are found among the letters by their tops,
        // and the columns that a letter spans are counted once.
        std::ranges::sort(letters, {}, &QRect::top);
        const auto isDotOfAStem = [&](const QRect& dot) {
            const auto from = std::ranges::upper_bound(letters, dot.bottom(), {}, &QRect::top);
            const auto to =
                std::ranges::upper_bound(letters, dot.bottom() + 2 * dot.height(), {}, &QRect::top);
            return std::any_of(from, to, [&](const QRect& stem) {
                return stem.left() <= dot.center().x() && stem.right() >= dot.center().x()
                       && 2 * stem.width() <= 3 * dot.width() + 2;
            });
        };
        const ColumnsSpanned spanned(letters);
        for (const Shape& shape : row.shapes) {
            const QRect& speck = shape.bounds;
            if (isSmall(speck)
                && (spanned.meets(speck.left(), speck.right())
                    || speck.center().y() >= smallLetterTop)
                && !isDotOfAStem(speck))
                row.loose.push_back(speck);
        }
    }
}

void dropSpecksApartFromLines(std::vector<Row>& rows, int width)
{
    // Many more cells of a pixel or so than shapes of a letter's size: a texture as fine as that.
    constexpr std::size_t kLeastCellsPerLetter = 8;
    // A mark of the line, as a stop or the dot of an i, is a sixth of its letters' height across
    // at least, and two pixels, and inked as brightly as they are but for the blur of its few
    // pixels: a cell of a paler texture above a stop made a colon of it.
    constexpr int kLettersPerMarkSide = 6;
    constexpr int kMarkPeakBelowLetters = 40;
    const int least = int(kLeastLetterHeight * width);
    const auto isLetterSized = [&](const Shape& shape) {
        return std::max(shape.bounds.width(), shape.bounds.height()) >= least;
    };
    for (Row& row : rows) {
        const std::vector<int> bottoms = measuresOf(row, isLetterSized).bottoms;
        const auto cells = std::ranges::count_if(row.shapes, [&](const Shape& shape) {
            return std::ssize(shape.pixels) < kLeastMarkSide * kLeastMarkSide;
        });
        if (bottoms.empty() || std::size_t(cells) < kLeastCellsPerLetter * bottoms.size())
            continue;
        // Every letter reaches from the baseline, or below it, to above the least height of one.
        const int baseline = commonBaselineOf(bottoms);
        const int middle = baseline - least / 2;
        const auto isLetter = [&](const Shape& shape) {
            return isLetterSized(shape) && shape.bounds.top() <= middle
                   && shape.bounds.bottom() >= middle;
        };
        LetterMeasures letters = measuresOf(row, isLetter);
        if (letters.heights.empty())
            continue;
        const int letter = medianOf(letters.heights);
        const int tallTop = quantileOf(letters.tops, 1);
        const int leastPeak = medianOf(letters.peaks) - kMarkPeakBelowLetters;
        // The dot of an i in a light face is a pixel or two, and blur dims it the more.
        const int leastDotPeak = leastPeak - kMarkPeakBelowLetters;
        const std::vector<QRect> dots = dotsOverStems(row, isLetter, tallTop, letter, leastDotPeak);
        dropSpecksBeyondLetters(row, isLetter, letter, baseline, dots);
        const int side = std::max(kLeastMarkSide, letter / kLettersPerMarkSide);
        std::erase_if(row.shapes, [&](const Shape& shape) {
            return !isLetterSized(shape)
                   && (std::ssize(shape.pixels) < side * side || shape.peak < leastPeak)
                   && std::ranges::find(dots, shape.bounds) == dots.end();
        });
        row.bounds = boundsOf(row.shapes);
        std::erase_if(row.loose, [&](const QRect& loose) { return !row.bounds.contains(loose); });
        const std::vector<int> stops = rightsOfStops(row, baseline, letter, side);
        // A sentence ends at a stop, or a little beyond it where the hook of a ? reaches on.
        const auto endsASentence = [&](int column) {
            return std::ranges::any_of(
                stops, [&](int stop) { return stop <= column && 2 * (column - stop) <= letter; });
        };
        // The first letter right of a column, passing the specks of the picture kept beside the
        // letters, a speaker's dash and quotes.
        const auto letterAfter = [&](int column) {
            std::optional<QRect> first;
            for (const Shape& shape : row.shapes) {
                if (isLetter(shape) && shape.bounds.left() > column
                    && (!first || shape.bounds.left() < first->left()))
                    first = shape.bounds;
            }
            return first;
        };
        // A wide gap after a sentence's end is typed where the next sentence starts with a capital,
        // after a speaker's dash or a quote as well. The head of a comma is as small and round as a
        // stop, and where cells took the h of "Look, he left.", the gap after it ended at a small
        // letter.
        const auto partsSentences = [&](int column) {
            const std::optional<QRect> next = letterAfter(column);
            return endsASentence(column) && !(next && isSmallLetter(*next, tallTop, letter));
        };
        const std::optional<double> pitch = pitchOfLetterCells(row, isLetter);
        row.lacksLetters = pitch ? lacksLettersInCells(row, *pitch, partsSentences)
                                 : widestGapOf(row, partsSentences) > letter;
    }
}

void dropPictureInsideLetters(std::vector<Row>& rows)
{
    for (Row& row : rows) {
        const std::optional<LineHeights> line = heightsOf(row);
        if (!line)
            continue;
        const int slack = slackOf(*line);
        // A letter holds a speck in its counter only where it starts left of the speck, no farther
        // than it is wide: over a texture of fine cells a row holds thousands of specks, and each
        // is judged by the few letters near it.
        std::vector<const Shape*> byLeft;
        int widest = 0;
        for (const Shape& shape : row.shapes) {
            byLeft.push_back(&shape);
            widest = std::max(widest, shape.bounds.width());
        }
        const auto leftOf = [](const Shape* shape) { return shape->bounds.left(); };
        std::ranges::sort(byLeft, {}, leftOf);
        std::vector<bool> inside(row.shapes.size());
        for (std::size_t index = 0; index < row.shapes.size(); ++index) {
            const QRect& inner = row.shapes[index].bounds;
            if (inner.bottom() >= line->baseline - slack)
                continue;
            const auto from = std::ranges::lower_bound(byLeft, inner.left() - widest, {}, leftOf);
            const auto to = std::ranges::lower_bound(byLeft, inner.left(), {}, leftOf);
            inside[index] = std::any_of(from, to, [&](const Shape* letter) {
                return liesInsideTheCounterOf(*letter, inner);
            });
        }
        std::size_t index = 0;
        std::erase_if(row.shapes, [&](const Shape&) { return inside[index++]; });
    }
}

}  // namespace vl::ink
