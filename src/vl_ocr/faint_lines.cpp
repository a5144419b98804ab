#include "vl_ocr/faint_lines.h"

#include "vl_core/cjk.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/cue_texts.h"

#include <algorithm>
#include <array>

namespace vl {
namespace {

// Only pixels that the line changes clearly tell how much of it shows: elsewhere grain and the
// moving picture weigh as much as the line. And where they change as much between two pictures
// of the line, the picture moves there.
constexpr int kClearChange = 64;
constexpr int kLargestSteadyChange = 24;
constexpr int kFewestChangedPixels = 40;
// Of the faint picture's change there, the share that the line's explains, as a square.
constexpr double kLeastFit = 0.8;

// A line shows faintly where a third of it shows or more. Where a line appears at once over a
// busy picture that moves, the median of the frames before it takes the brighter of the picture's
// pixels where its ink will be and the darker where its outline will be, and so shows a quarter
// of it or more, but in a change that is mostly the picture's own.
constexpr double kLeastShareOfAFaintLine = 1.0 / 3;

// Two unsure readings agree on a line where they read it alike, in enough of it that scenery,
// read as a few letters or a sign or two, seldom does: an ideograph weighs as much as a short
// word. What weighs is what both read in the same order.
constexpr int kLeastWeightOfAFaintLine = 9;
constexpr int kWeightOfAnIdeograph = 3;
// How far from the pictures that show a line faintly a line read surely may be its own.
constexpr Duration kReachOfTheLineBeside = 400ms;
// Pictures on end lie at most this far apart: a sample and the looks between samples.
constexpr Duration kLargestGap = 100ms;

int weightOf(QChar letter)
{
    return isIdeograph(letter.unicode()) ? kWeightOfAnIdeograph : 1;
}

// The weight of the letters and ideographs that two readings share in the same order, at most.
// What they share counts, not what each holds: scenery read alike in a sign or two is read beside
// signs of its own in each picture, as "站总汪" and "站总是".
int sharedWeight(const QString& a, const QString& b)
{
    const QString first = cue_texts::lettersOf(a);
    const QString second = cue_texts::lettersOf(b);
    std::vector<int> row(std::size_t(second.size()) + 1);
    for (const QChar letter : first) {
        int diagonal = 0;
        for (qsizetype at = 0; at < second.size(); ++at) {
            const int above = row[std::size_t(at) + 1];
            row[std::size_t(at) + 1] = letter == second[at] ? diagonal + weightOf(letter)
                                                            : std::max(above, row[std::size_t(at)]);
            diagonal = above;
        }
    }
    return row.back();
}

// Whether `line`, read without confidence, mixes ideographs with letters or numbers of another
// script: scenery read as signs takes them from every script the engine knows, while a line that
// rises or fades shows signs of its own script, and is read unsurely only in their shapes.
bool mixesScripts(const QString& line)
{
    if (ideographCount(line) == 0)
        return false;
    return std::ranges::any_of(
        line, [](QChar c) { return c.isLetterOrNumber() && !isIdeograph(c.unicode()); });
}

// The line of `unsure` that a line of `other` reads alike, the longest of them; empty where none.
QString agreedLine(const QString& unsure, const QString& other)
{
    QString agreed;
    for (const QString& line : unsure.split('\n', Qt::SkipEmptyParts)) {
        if (line.size() <= agreed.size() || mixesScripts(line))
            continue;
        if (std::ranges::any_of(other.split('\n', Qt::SkipEmptyParts), [&](const QString& also) {
                return sharedWeight(line, also) >= kLeastWeightOfAFaintLine
                       && isSameSubtitle(line, also);
            }))
            agreed = line.trimmed();
    }
    return agreed;
}

// Whether half the signs of `text` or more are those of `line`, in order, as where a line that
// rises or fades is read in part. A brief line of its own often shares a common word or ideograph
// with a line beside it ("I see." beside "I found the map in his coat.", "是我。" beside
// "我们在门口见面"), but also holds signs that the line lacks, and reads as a line of its own.
bool isPartOf(const QString& text, const QString& line)
{
    const QStringList signs = cue_texts::signsOf(text);
    const QStringList shown = cue_texts::signsOf(line);
    const int shared = cue_texts::sharedInOrder(signs, shown);
    return !signs.isEmpty() && 2 * shared >= signs.size()
           && (shared == signs.size() || signs.last() == shown.last()
               || !cue_texts::readsAsALineOfItsOwnBeside(text, line));
}

std::vector<int> lumaOf(const QByteArray& image)
{
    std::vector<int> luma = brightnessOf(image);
    for (int& level : luma)
        level >>= 8;
    return luma;
}

// The band's middle brightness, that of its ground: the level of the pixel that would stand in the
// middle of them all, were they sorted by it.
int middleOf(const std::vector<int>& luma)
{
    std::array<std::ptrdiff_t, 256> count{};
    for (const int level : luma)
        ++count[std::size_t(level)];
    std::ptrdiff_t below = 0;
    for (int level = 0;; ++level) {
        below += count[std::size_t(level)];
        if (below > std::ssize(luma) / 2)
            return level;
    }
}

// Ink and its outline, as the recogniser takes them; and dim ink, which stands out from the band's
// middle brightness, its ground's, by as much as the letters of a line shown at two thirds of its
// strength over a dark ground do.
constexpr int kBrightestOfAnOutline = 90;
constexpr int kDarkestOfInk = 215;
constexpr int kLeastRiseOfDimInk = 100;
constexpr int kReachOfAnOutline = 3;
// A peak stands out from the least ink on either side of it by a share of itself.
constexpr int kShareOfAPeaksRise = 3;

}  // namespace

std::vector<bool> inkPixelsOf(const QByteArray& image, bool isDim)
{
    const std::vector<int> luma = lumaOf(image);
    if (luma.empty())
        return {};
    const std::ptrdiff_t width = widthOf(image);
    if (width <= 0)
        return {};
    const std::ptrdiff_t height = std::ssize(luma) / width;
    const int darkestOfInk =
        isDim ? std::min(kDarkestOfInk, middleOf(luma) + kLeastRiseOfDimInk) : kDarkestOfInk;
    const auto isDark = [&](std::ptrdiff_t y, std::ptrdiff_t x) {
        return int{luma[std::size_t(y * width + x)] < kBrightestOfAnOutline};
    };
    // A pixel lies near a dark one along its column where the rows around hold one there, counted
    // column by column as the rows go by, and along its row where the pixels around it do.
    constexpr std::ptrdiff_t kReach = kReachOfAnOutline;
    std::vector<int> darkInColumn(std::size_t(width), 0);
    std::vector<int> darkBefore(std::size_t(width) + 1, 0);
    for (std::ptrdiff_t y = 0; y < std::min(kReach, height); ++y) {
        for (std::ptrdiff_t x = 0; x < width; ++x)
            darkInColumn[std::size_t(x)] += isDark(y, x);
    }
    std::vector<bool> ink(luma.size(), false);
    for (std::ptrdiff_t y = 0; y < height; ++y) {
        for (std::ptrdiff_t x = 0; x < width; ++x) {
            if (y + kReach < height)
                darkInColumn[std::size_t(x)] += isDark(y + kReach, x);
            if (y - kReach > 0)
                darkInColumn[std::size_t(x)] -= isDark(y - kReach - 1, x);
            darkBefore[std::size_t(x) + 1] = darkBefore[std::size_t(x)] + isDark(y, x);
        }
        for (std::ptrdiff_t x = 0; x < width; ++x) {
            if (luma[std::size_t(y * width + x)] < darkestOfInk)
                continue;
            const auto from = std::size_t(std::max<std::ptrdiff_t>(0, x - kReach));
            const auto to = std::size_t(std::min(width, x + kReach + 1));
            ink[std::size_t(y * width + x)] =
                darkInColumn[std::size_t(x)] > 0 || darkBefore[to] > darkBefore[from];
        }
    }
    return ink;
}

int inkOf(const QByteArray& image, bool isDim)
{
    const std::vector<bool> ink = inkPixelsOf(image, isDim);
    return int(std::ranges::count(ink, true));
}

std::vector<std::size_t> peaksOfInk(const std::vector<int>& ink, std::size_t count, int leastRise)
{
    std::vector<std::size_t> peaks;
    for (std::size_t at = 1; at + 1 < ink.size(); ++at) {
        if (ink[at] <= ink[at - 1] || ink[at] < ink[at + 1])
            continue;
        const int before = *std::min_element(ink.begin(), ink.begin() + std::ptrdiff_t(at));
        const int after = *std::min_element(ink.begin() + std::ptrdiff_t(at) + 1, ink.end());
        const int rise = ink[at] - std::max(before, after);
        if (rise >= leastRise && kShareOfAPeaksRise * rise >= ink[at])
            peaks.push_back(at);
    }
    std::ranges::stable_sort(peaks, std::greater(), [&](std::size_t at) { return ink[at]; });
    peaks.resize(std::min(peaks.size(), count));
    return peaks;
}

double shareShown(const QByteArray& bare, const QByteArray& faint, const QByteArray& shown,
                  const QByteArray& alsoShown)
{
    const std::vector<int> b = lumaOf(bare);
    const std::vector<int> f = lumaOf(faint);
    const std::vector<int> s = lumaOf(shown);
    const std::vector<int> also = lumaOf(alsoShown);
    if (b.empty() || b.size() != f.size() || b.size() != s.size() || b.size() != also.size())
        return 0;
    // The share is that of the line's change in the faint picture's change: where a line fades,
    // each pixel of it changes in proportion, while the ground of a busy picture that moves
    // changes in its own way, and a median of frames of it beside those of a line takes from each
    // what stands out. So the faint picture's change must be mostly the line's. It is taken apart
    // where the line brightens the picture, as its ink does, and where it darkens it, as its
    // outline does, and the lesser counts: where scenery moves away, a picture between shows some
    // of what it covered.
    struct Side {
        double along = 0;
        double whole = 0;
        double faint = 0;
        int pixels = 0;
    };
    std::array<Side, 2> sides;
    for (std::size_t at = 0; at < b.size(); ++at) {
        const int change = s[at] - b[at];
        if (std::abs(change) < kClearChange || std::abs(s[at] - also[at]) > kLargestSteadyChange)
            continue;
        Side& side = sides[change > 0];
        side.along += double(f[at] - b[at]) * change;
        side.whole += double(change) * change;
        side.faint += double(f[at] - b[at]) * (f[at] - b[at]);
        ++side.pixels;
    }
    std::optional<double> share;
    for (const Side& side : sides) {
        if (side.pixels < kFewestChangedPixels)
            continue;
        if (side.along * side.along < kLeastFit * side.whole * side.faint)
            return 0;
        share = std::min(share.value_or(1), side.along / side.whole);
    }
    return share.value_or(0);
}

QByteArray withContrastStretched(const QByteArray& image, int halves)
{
    const std::vector<int> luma = lumaOf(image);
    if (luma.empty())
        return image;
    const int level = middleOf(luma);
    QByteArray stretched = image;
    for (qsizetype at = stretched.size() - qsizetype(3 * luma.size()); at < stretched.size();
         ++at) {
        const int value = uchar(stretched[at]);
        stretched[at] = char(std::clamp(level + halves * (value - level) / 2, 0, 255));
    }
    return stretched;
}

bool isShownBeside(const QString& text, const QString& shown)
{
    return std::ranges::any_of(
        shown.split('\n', Qt::SkipEmptyParts) << shown,
        [&](const QString& line) { return isSameSubtitle(text, line) || isPartOf(text, line); });
}

std::vector<OcrReading> withLinesOfFaintLooks(std::vector<OcrReading> readings)
{
    const auto isUnsureOnly = [&](std::size_t at) {
        return readings[at].text.isEmpty() && !readings[at].unsure.isEmpty();
    };
    std::vector<QString> agreed(readings.size());
    for (std::size_t at = 0; at + 1 < readings.size(); ++at) {
        if (!isUnsureOnly(at) || !isUnsureOnly(at + 1)
            || readings[at + 1].start - readings[at].end > kLargestGap)
            continue;
        const QString line = agreedLine(readings[at].unsure, readings[at + 1].unsure);
        if (line.isEmpty())
            continue;
        if (agreed[at].isEmpty())
            agreed[at] = line;
        agreed[at + 1] = agreedLine(readings[at + 1].unsure, line);
    }
    // The line read surely nearest to `from` in the direction `step`, if it is near.
    const auto sureBeside = [&](std::ptrdiff_t from, std::ptrdiff_t step) {
        const Duration edge =
            step < 0 ? readings[std::size_t(from)].start : readings[std::size_t(from)].end;
        for (std::ptrdiff_t at = from + step; at >= 0 && at < std::ssize(readings); at += step) {
            const OcrReading& reading = readings[std::size_t(at)];
            if (step < 0 ? edge - reading.end > kReachOfTheLineBeside
                         : reading.start - edge > kReachOfTheLineBeside)
                break;
            if (!reading.text.isEmpty())
                return reading.text;
        }
        return QString();
    };
    // Lines are taken after the search, so that the lines beside are those read surely.
    std::vector<QString> taken(readings.size());
    for (std::size_t first = 0; first < readings.size();) {
        if (agreed[first].isEmpty()) {
            ++first;
            continue;
        }
        std::size_t last = first;
        while (last + 1 < readings.size() && !agreed[last + 1].isEmpty()
               && isSameSubtitle(agreed[last + 1], agreed[first]))
            ++last;
        const QString before = sureBeside(std::ptrdiff_t(first), -1);
        const QString after = sureBeside(std::ptrdiff_t(last), 1);
        // Where no line is read surely near them, as over a still picture whose lines the engine
        // cannot read at all, two pictures read a line alike as the same gibberish.
        const bool isBesideALine = !before.isEmpty() || !after.isEmpty();
        if (isBesideALine && !isShownBeside(agreed[first], before)
            && !isShownBeside(agreed[first], after)) {
            for (std::size_t at = first; at <= last; ++at)
                taken[at] = agreed[at];
        }
        first = last + 1;
    }
    for (std::size_t at = 0; at < readings.size(); ++at) {
        if (!taken[at].isEmpty()) {
            readings[at].text = taken[at];
            readings[at].unsure.clear();
        }
    }
    return readings;
}

std::optional<QString> FaintLines::next(BandSample sample, QString text)
{
    window_.emplace_back(std::move(sample), std::move(text));
    if (window_.size() > 2 * kReach + 1)
        window_.pop_front();
    if (++count_ <= int(kReach))
        return std::nullopt;
    return faintLineAt(window_.size() - 1 - kReach);
}

QStringList FaintLines::last() const
{
    QStringList faint;
    for (std::size_t at = window_.size() - std::min<std::size_t>(window_.size(), kReach);
         at < window_.size(); ++at)
        faint.append(faintLineAt(at));
    return faint;
}

QString FaintLines::faintLineAt(std::size_t at) const
{
    const auto textAt = [&](std::ptrdiff_t index) {
        return index >= 0 && index < std::ssize(window_) ? window_[std::size_t(index)].second
                                                         : QString();
    };
    const auto imageAt = [&](std::ptrdiff_t index) -> const QByteArray& {
        return window_[std::size_t(index)].first.image;
    };
    const auto here = std::ptrdiff_t(at);
    const QString& text = window_[at].second;
    QString faint;
    double most = kLeastShareOfAFaintLine;
    for (const std::ptrdiff_t side : {-1, 1}) {
        const auto bare = here - side;
        const auto shown = here + side;
        const auto alsoShown = here + 2 * side;
        const QString line = textAt(shown);
        if (line.isEmpty() || !isSameSubtitle(line, textAt(alsoShown)) || bare < 0
            || bare >= std::ssize(window_) || !textAt(bare).isEmpty()
            || (!text.isEmpty() && isSameSubtitle(text, line)))
            continue;
        const double share =
            shareShown(imageAt(bare), imageAt(here), imageAt(shown), imageAt(alsoShown));
        if (share >= most) {
            most = share;
            faint = line;
        }
    }
    return faint;
}

}  // namespace vl
