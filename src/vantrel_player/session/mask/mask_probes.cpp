/*
 * Two collectors of recognized texts that share one judge and differ in when they stop. The first
 * follows playback and ends on conviction, sample count or elapsed media time. The second hands
 * out timestamps and ends on conviction or too many unreadable frames.
 */
#include "vantrel_player/session/mask/mask_probes.h"

namespace vl {
namespace {

constexpr Duration kFirstCaptureDelay = 5s;
constexpr Duration kCaptureInterval = 4s;
constexpr Duration kMaxSpan = 120s;
constexpr int kRequiredTexts = 12;
constexpr int kMaxSamples = 30;

constexpr int kMaxUnreadable = 6;
constexpr int kMinTexts = 6;

bool showSubtitles(const QStringList& texts)
{
    return judgeHardSubtitleTexts(texts).value_or(HardSubtitleProbeResult()).hasHardSubtitles;
}

}  // namespace

OnlineMaskProbe::OnlineMaskProbe(Duration position) : firstCaptureAt_(position + kFirstCaptureDelay)
{}

bool OnlineMaskProbe::canCapture(Duration position, bool playingSteadily) const
{
    // The distance is absolute, so jumping back counts too: opened at 40 s and sampled at 50 s, it
    // is due again at 54 s or at 46 s.
    return !done_ && playingSteadily && position >= firstCaptureAt_
           && (!lastSampleAt_ || std::chrono::abs(position - *lastSampleAt_) >= kCaptureInterval);
}

void OnlineMaskProbe::addSample(Duration position, const QString& text)
{
    if (done_)
        return;
    firstSampleAt_ = firstSampleAt_.value_or(position);
    lastSampleAt_ = position;
    texts_.append(text);
    // Twelve texts suffice only if they already show subtitles. Otherwise sampling goes on to 30
    // texts or 120 s past the first sample, say from 45 s to 165 s.
    done_ = (texts_.size() >= kRequiredTexts && showSubtitles(texts_))
            || texts_.size() >= kMaxSamples || position - *firstSampleAt_ >= kMaxSpan;
}

MiddleOutMaskProbe::MiddleOutMaskProbe(Duration duration)
    : timestamps_(middleOutOrder(hardSubtitleProbeTimestamps(duration)))
{}

std::optional<Duration> MiddleOutMaskProbe::takeTimestamp()
{
    if (isDone() || nextIndex_ == timestamps_.size())
        return std::nullopt;
    // Advancing at once keeps two workers from getting the same time.
    return timestamps_[nextIndex_++];
}

void MiddleOutMaskProbe::addSample(const std::optional<QString>& text)
{
    if (isDone())
        return;
    if (text)
        texts_.append(*text);
    else
        ++unreadable_;
}

bool MiddleOutMaskProbe::isDone() const
{
    return unreadable_ >= kMaxUnreadable || isConvinced();
}

std::optional<HardSubtitleProbeResult> MiddleOutMaskProbe::finish() const
{
    // Multiplies before the integer division: of 20 timestamps, 13 must have given a text, unless
    // six or more already convince.
    const bool enough = isConvinced() || texts_.size() >= 2 * std::ssize(timestamps_) / 3;
    return enough ? judgeHardSubtitleTexts(texts_) : std::nullopt;
}

bool MiddleOutMaskProbe::isConvinced() const
{
    return texts_.size() >= kMinTexts && showSubtitles(texts_);
}

}  // namespace vl
