#include "vl_ocr/moving_print.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// Lines read this far apart are compared: a sign panned past at a walking pace moves further in
// that time than the boxes of a still line vary by, and a subtitle said again later may be shown
// elsewhere.
constexpr Duration kReach = 2 * kSampleInterval;
// The boxes of a line held still vary by a pixel or two with the picture's grain, and by a part of
// a letter's height where the outline of a stroke is lost or a speck beside it is taken in.
constexpr double kJitterPixels = 3;
constexpr double kJitterShareOfHeight = 0.25;
// A line whose box grows or shrinks by a fifth in height and in width alike has changed its size:
// a line that grows in place gains width alone, and a letter that reaches below the others adds
// height without width.
constexpr double kSizeChange = 0.2;
constexpr double kSameProportion = 0.15;
// An edge this close to the band's border may be the border's.
constexpr double kBorderPixels = 2;
// Of two readings of one line, one is seldom twice as long as the other: a busy picture is read as
// many lines of stray letters in every sample, and they need not all be compared letter by letter.
constexpr double kMostLengthRatio = 2;
// Two moves of print go the same way where they part by less than an eighth of a turn, and at
// nearly the same pace where one is no more than thrice the other: a pan eases in and out, and
// the boxes of its readings vary too.
constexpr double kLeastSameWay = 0.7;
constexpr double kMostPaceRatio = 3;

bool isNear(double a, double b, double tolerance)
{
    return std::abs(a - b) <= tolerance;
}

// How far apart two boxes of one line held still may lie.
double jitterOf(const QRectF& a, const QRectF& b)
{
    return std::max(kJitterPixels, kJitterShareOfHeight * std::max(a.height(), b.height()));
}

bool keepsAnEdgeOrItsCentre(const QRectF& a, const QRectF& b, double bandWidth, double tolerance)
{
    const auto atBorder = [&](double x) {
        return x <= kBorderPixels || x >= bandWidth - kBorderPixels;
    };
    const bool keepsLeft =
        isNear(a.left(), b.left(), tolerance) && !atBorder(a.left()) && !atBorder(b.left());
    const bool keepsRight =
        isNear(a.right(), b.right(), tolerance) && !atBorder(a.right()) && !atBorder(b.right());
    return keepsLeft || keepsRight || isNear(a.center().x(), b.center().x(), tolerance);
}

bool changesSize(const QRectF& a, const QRectF& b)
{
    if (a.height() <= 0 || a.width() <= 0)
        return false;
    const double taller = b.height() / a.height();
    const double wider = b.width() / a.width();
    // The box of a short line, as a reply of a character and a stop, grows by a fifth in height
    // where a speck above it is taken in, and its width, of a few letters, changes by nearly as
    // much a share where a pixel is: its width must change by more than a still line's does.
    return std::abs(taller - 1) > kSizeChange && std::abs(wider / taller - 1) <= kSameProportion
           && !isNear(a.width(), b.width(), jitterOf(a, b));
}

// Whether `sample` shows a line of words in the row of `line`, by its top or its bottom: a line
// with no letter that reaches below the others, or none that reaches above them, falls short of
// the row's other edge. The stray letters read over a busy picture, in short lines here and there,
// hold no row.
bool holdsARowOf(const PlacedSample& sample, const PlacedLine& line, double tolerance)
{
    return std::ranges::any_of(sample.lines, [&](const PlacedLine& other) {
        return kMostLengthRatio * double(other.text.size()) >= double(line.text.size())
               && (isNear(other.box.top(), line.box.top(), tolerance)
                   || isNear(other.box.bottom(), line.box.bottom(), tolerance));
    });
}

// Whether a line that moved up or down between `earlier` and `later` went from one row of a
// subtitle to another: the rows stand and the lines pass through them, as where a caption rolls up
// a line at a time, or where a subtitle's two lines read alike. Print of the picture moves all its
// lines by the same stretch, which only now and then is as far as from one line to the next.
bool changesRows(const PlacedSample& earlier, const PlacedLine& first, const PlacedSample& later,
                 const PlacedLine& second, double tolerance)
{
    return holdsARowOf(earlier, second, tolerance) && holdsARowOf(later, first, tolerance);
}

// Whether the line `first` in the sample `earlier` and `second` in `later` stands still between
// them. It is judged by moving up or down only where both samples read as many lines. A line whose
// box grew or shrank in height and width alike has not stayed, however it was read: a title that
// grows is misread now and then, a letter read as two or a speck beside it kept as a sign, and
// those readings are the title's too. A still line's box that takes in specks above and beside
// it at once is told apart by the readings after it, in which it does not grow on at its pace.
bool staysPut(const PlacedSample& earlier, const PlacedLine& first, const PlacedSample& later,
              const PlacedLine& second)
{
    const QRectF& a = first.box;
    const QRectF& b = second.box;
    const double bandWidth = earlier.bandWidth;
    const bool isSameShape = earlier.lines.size() == later.lines.size();
    const double tolerance = jitterOf(a, b);
    // Where the boxes differ in width, one of them took in words of scenery beside the line that
    // were not kept, or the line grew: where it lies is not told by them.
    const bool isSameWidth = isNear(a.width(), b.width(), tolerance);
    if ((isSameWidth && !keepsAnEdgeOrItsCentre(a, b, bandWidth, tolerance)) || changesSize(a, b))
        return false;
    return !isSameShape || isNear(a.top(), b.top(), tolerance)
           || isNear(a.bottom(), b.bottom(), tolerance)
           || changesRows(earlier, first, later, second, tolerance);
}

}  // namespace

PlacedSample placedOf(const BandSample& sample, const OcrLines& lines)
{
    const double width = widthOf(sample.image);
    const double height = heightOf(sample.image);
    PlacedSample placed{.start = sample.start, .bandWidth = width};
    for (const OcrLine& line : lines)
        placed.lines.push_back({line.text, QRectF(line.left * width, line.top * height,
                                                  line.width * width, line.height * height)});
    return placed;
}

namespace {

// A line read alike in two samples, `earlier` and `later`, that did not stay put between them.
struct Step {
    std::size_t earlier;
    std::size_t first;  // of the earlier sample's lines
    std::size_t later;
    std::size_t second;
    QPointF velocity;  // of the box's centre, in pixels a second
    double growth;     // of the box's height, as a factor a second
    double widening;   // of the box's width, as a factor a second
    bool isResized;
    // Whether the box's centre moved further than a still line's boxes vary by. Where a box took
    // in specks above and below and its top and bottom both left their places, its centre stayed,
    // and the way it went is the grain's.
    bool isShifted;
    bool isWhole;  // read letter for letter alike
};

Step stepOf(std::span<const PlacedSample> samples, std::size_t earlier, std::size_t first,
            std::size_t later, std::size_t second)
{
    const QRectF& a = samples[earlier].lines[first].box;
    const QRectF& b = samples[later].lines[second].box;
    const double seconds = toSeconds(samples[later].start - samples[earlier].start);
    return {.earlier = earlier,
            .first = first,
            .later = later,
            .second = second,
            .velocity = (b.center() - a.center()) / seconds,
            .growth = std::pow(b.height() / std::max(a.height(), 1.0), 1 / seconds),
            .widening = std::pow(b.width() / std::max(a.width(), 1.0), 1 / seconds),
            .isResized = changesSize(a, b),
            .isShifted =
                std::hypot(b.center().x() - a.center().x(), b.center().y() - a.center().y())
                > jitterOf(a, b),
            .isWhole = samples[earlier].lines[first].text == samples[later].lines[second].text};
}

// Print of the picture moves on as it moved: a sign panned past, credits that roll and a title
// that grows keep their way and nearly their pace from one sample to the next. The box of a still
// line over a busy picture jumps to and fro as specks join it and letters drop out, each reading
// elsewhere, and seldom twice the same way at the same pace. A title that grows does so at
// nearly the same pace in its width as in its height, sample after sample; a still line's box
// grows by a speck at one end, then by one above or below it.
bool goesOn(const Step& before, const Step& after)
{
    const auto keepsPace = [](double a, double b) {
        const auto [slower, faster] = std::minmax({std::abs(std::log(a)), std::abs(std::log(b))});
        return slower > 0 && faster <= kMostPaceRatio * slower;
    };
    if (before.isResized && after.isResized)
        return (before.growth > 1) == (after.growth > 1) && keepsPace(before.growth, after.growth)
               && keepsPace(before.widening, after.widening);
    if (!before.isShifted || !after.isShifted)
        return false;
    const QPointF& u = before.velocity;
    const QPointF& v = after.velocity;
    const auto [slower, faster] = std::minmax({std::hypot(u.x(), u.y()), std::hypot(v.x(), v.y())});
    return slower > 0 && QPointF::dotProduct(u, v) >= kLeastSameWay * slower * faster
           && faster <= kMostPaceRatio * slower;
}

// Whether the line of `step` held the size it had at either end of it in another reading near
// it, for longer than a line growing at the step's pace would keep it. The box of a still line
// over a busy picture takes in specks on both sides and above it at once, or loses them, and so
// grows or shrinks in height and width alike between two readings of its very letters; but in
// the readings about those it keeps its size, where a title that grows goes on growing.
bool holdsItsSize(std::span<const PlacedSample> samples, const Step& step)
{
    const double pace = std::abs(std::log(step.growth));
    const auto heldBeside = [&](std::size_t end, std::size_t line, std::size_t other) {
        const PlacedLine& held = samples[end].lines[line];
        for (std::size_t beside = 0; beside < samples.size(); ++beside) {
            const Duration apart = samples[beside].start > samples[end].start
                                       ? samples[beside].start - samples[end].start
                                       : samples[end].start - samples[beside].start;
            if (beside == end || beside == other || apart > kReach
                || pace * toSeconds(apart) <= std::log(1 + kSizeChange))
                continue;
            const bool isLater = beside > end;
            for (const PlacedLine& read : samples[beside].lines) {
                if (isSameSubtitle(read.text, held.text)
                    && (isLater ? staysPut(samples[end], held, samples[beside], read)
                                : staysPut(samples[beside], read, samples[end], held)))
                    return true;
            }
        }
        return false;
    };
    return heldBeside(step.earlier, step.first, step.later)
           || heldBeside(step.later, step.second, step.earlier);
}

}  // namespace

std::vector<MovingLine> movingLinesOf(std::span<const PlacedSample> samples)
{
    std::vector<Step> steps;
    for (std::size_t earlier = 0; earlier < samples.size(); ++earlier) {
        for (std::size_t later = earlier + 1;
             later < samples.size() && samples[later].start - samples[earlier].start <= kReach;
             ++later) {
            const std::vector<PlacedLine>& firsts = samples[earlier].lines;
            const std::vector<PlacedLine>& seconds = samples[later].lines;
            for (std::size_t first = 0; first < firsts.size(); ++first) {
                for (std::size_t second = 0; second < seconds.size(); ++second) {
                    const PlacedLine& a = firsts[first];
                    const PlacedLine& b = seconds[second];
                    const auto [shorter, longer] = std::minmax({a.text.size(), b.text.size()});
                    if (shorter == 0 || double(longer) > kMostLengthRatio * double(shorter)
                        || staysPut(samples[earlier], a, samples[later], b)
                        || !isSameSubtitle(a.text, b.text))
                        continue;
                    steps.push_back(stepOf(samples, earlier, first, later, second));
                }
            }
        }
    }
    // A line moves where it moved on from where it moved to. A line read whole twice that grew
    // or shrank in height and width alike has moved, unless it kept one of those sizes about
    // them: specks that join a still line's box, or letters lost from it, mostly change its
    // reading too, but not always.
    std::vector<MovingLine> moving;
    const auto take = [&](const Step& step) {
        const PlacedSample& earlier = samples[step.earlier];
        const PlacedSample& later = samples[step.later];
        const Duration to = later.start + kSampleStep;
        moving.push_back({earlier.lines[step.first].text, earlier.start, to});
        moving.push_back({later.lines[step.second].text, earlier.start, to});
    };
    // The steps are in the order of their earlier samples.
    for (const Step& before : steps) {
        if (before.isResized && before.isWhole && !holdsItsSize(samples, before))
            take(before);
        for (const Step& after :
             std::ranges::equal_range(steps, before.later, {}, &Step::earlier)) {
            if (after.first == before.second && goesOn(before, after)) {
                take(before);
                take(after);
            }
        }
    }
    return moving;
}

namespace {

// `text` without the lines of `moving` about `start`: the samples beside those compared took their
// text, or read it before it had moved far.
QString withoutMovingLines(const QString& text, Duration start, std::span<const MovingLine> moving)
{
    if (text.isEmpty())
        return text;
    QStringList lines = text.split('\n');
    lines.removeIf([&](const QString& line) {
        return std::ranges::any_of(moving, [&](const MovingLine& print) {
            return print.text == line && start >= print.from - kSampleInterval
                   && start < print.to + kSampleInterval;
        });
    });
    return lines.join('\n');
}

}  // namespace

void removeMovingPrint(std::vector<OcrReading>& readings, std::span<const MovingLine> moving)
{
    if (moving.empty())
        return;
    for (OcrReading& reading : readings) {
        reading.text = withoutMovingLines(reading.text, reading.start, moving);
        reading.unsure = withoutMovingLines(reading.unsure, reading.start, moving);
    }
}

}  // namespace vl
