#include "vl_ocr/faint_lines.h"

#include "vl_ocr/cue_builder.h"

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

std::vector<int> lumaOf(const QByteArray& image)
{
    std::vector<int> luma = brightnessOf(image);
    for (int& level : luma)
        level >>= 8;
    return luma;
}

}  // namespace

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
