/*
 * Chooses a stretch of audio around a position, has the analyzer listen to it and cuts the result
 * into sentences. ensure() answers from the kept window, joins a running analysis with the same
 * start or begins another. analyze() replaces the kept window only on success, so a failure leaves
 * the last one usable.
 */
#include "vantrel_player/session/playback/audio_sentence_loop.h"

#include "vl_async/waiting.h"

#include <algorithm>

namespace vl {

bool AudioSentenceWindow::serves(Duration position) const
{
    constexpr Duration kEdge = 20s;
    // A window from 60 s to 300 s serves 80 s up to, but not including, 280 s. One of 40 s or less
    // serves its whole length.
    const Duration edge = end - start > 2 * kEdge ? kEdge : 0s;
    return start + edge <= position && position < end - edge;
}

SentenceSegment AudioSentenceWindow::nearest(Duration time) const
{
    // Inside counts as -1, which beats even a neighbour that ends exactly at `time` with distance
    // 0. An empty list must not get here, as std::ranges::min needs an element.
    return std::ranges::min(segments, {}, [time](const SentenceSegment& segment) {
        const bool inside = segment.start <= time && time < segment.end;
        return inside ? -1us : std::min(abs(segment.start - time), abs(segment.end - time));
    });
}

std::optional<SentenceSegment> AudioSentenceWindow::previousBefore(Duration time) const
{
    // Finds the first segment that ends at or after `time`; the one before it is over. With ends
    // at 4 s and 12 s, a time of 10 s gives the first.
    const auto running = std::ranges::lower_bound(segments, time, {}, &SentenceSegment::end);
    return running == segments.begin() ? std::nullopt : std::optional(*std::prev(running));
}

std::optional<SentenceSegment> AudioSentenceWindow::nextAfter(Duration time) const
{
    const auto next = std::ranges::upper_bound(segments, time, {}, &SentenceSegment::start);
    return next == segments.end() ? std::nullopt : std::optional(*next);
}

Duration AudioSentenceLoop::windowStartFor(Duration position) const
{
    const Duration latest = std::max(duration_ - kWindowLength, Duration::zero());
    // In a medium of 600 s, 300.5 s gives 180 s, and 590 s is held back to 360 s so that the
    // window stays full.
    return floor<std::chrono::seconds>(
        std::clamp(position - kWindowLength / 2, Duration::zero(), latest));
}

const AudioSentenceWindow* AudioSentenceLoop::windowAt(Duration position) const
{
    // At 5 s a window from zero fails serves() because of its edge, yet no other start would be
    // chosen, so it still counts.
    const bool best =
        window_ && (window_->serves(position) || window_->start == windowStartFor(position));
    return best ? &*window_ : nullptr;
}

Future<Result<AudioSentenceWindow>> AudioSentenceLoop::ensure(Duration position, bool force)
{
    if (const auto* window = windowAt(position); window && !force)
        return readyFuture<Result<AudioSentenceWindow>>(*window);
    const Duration start = windowStartFor(position);
    // A finished analysis is not reused, which lets a failed one be tried again and `force` listen
    // anew.
    if (!latest_ || latest_->start != start || latest_->result.isDone())
        latest_ = Analysis{start, scope_.start(analyze(start))};
    return latest_->result;
}

Task<Result<AudioSentenceWindow>> AudioSentenceLoop::analyze(Duration start)
{
    constexpr Duration kTimeout = 30s;
    const auto activity = co_await withTimeout(analyze_(address_, start), kTimeout);
    // The outer value is absent on a timeout; the inner one carries the analyzer's own error.
    if (!activity)
        co_return Err(PlaybackFailure("音轨分析超时，请重试或换一段本地视频"));
    if (!*activity)
        co_return Err(activity->error());

    const Duration end =
        duration_ > 0s ? std::min(start + kWindowLength, duration_) : start + kWindowLength;
    auto segments = segmentSentences(**activity, start, end);
    if (segments.empty())
        co_return Err(PlaybackFailure("这段音轨里没有找到可复读的句子"));
    window_ = {start, end, std::move(segments)};
    co_return *window_;
}

}  // namespace vl
