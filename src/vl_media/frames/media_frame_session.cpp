/*
 * Drives a hidden mpv player to take single pictures of a video. Opening waits until the player
 * knows the frame size or has failed. A capture then seeks, polls until the player has arrived,
 * lets the picture settle and takes a screenshot. Waits are bounded by time limits, and
 * cancellation is checked between the steps.
 */
#include "vl_media/frames/media_frame_session.h"

#include "vl_async/waiting.h"
#include "vl_media/image_bytes.h"

namespace vl {
namespace {

constexpr Duration kOpenLimit = 15s;
constexpr Duration kStrictLimit = 5s;
constexpr Duration kLooseLimit = 8s;
constexpr Duration kPoll = 15ms;
constexpr Duration kPastFrameStart = 3ms;
constexpr Duration kSameFrame = 100ms;
constexpr Duration kOnTarget = 300ms;
constexpr Duration kSeekGrace = 1s;
constexpr int kScreenshotAttempts = 3;
constexpr Duration kScreenshotPause = 80ms;
constexpr Duration kBetweenShots = 30ms;

auto failureAt(const QString& message, Duration at)
{
    return Err(PlaybackFailure(message.arg(wholeMilliseconds(at))));
}

}  // namespace

Task<Result<std::shared_ptr<MediaFrameSession>>> MediaFrameSession::open(QString address)
{
    auto created =
        MpvPlayer::create({.title = "VantrelPlayer frame probe",
                           .options = {{"vid", "auto"}, {"aid", "no"}, {"volume", "0"}}});
    if (!created)
        co_return Err(PlaybackFailure("抽帧会话启动失败", created.error().cause));
    MpvPlayer& player = **created;
    player.open({.address = address});
    const MpvStatus& status = player.status();
    // Either outcome ends the wait early. Failure and timeout both leave the size empty, which is
    // what is tested afterwards.
    const auto isDecided = [&] { return !status.frameSize.isEmpty() || status.failed; };
    co_await withTimeout(until(&player, &MpvPlayer::statusChanged, isDecided), kOpenLimit);
    if (status.frameSize.isEmpty())
        co_return Err(PlaybackFailure("抽帧时打不开媒体"));
    co_return std::make_shared<MediaFrameSession>(std::move(*created));
}

Task<Result<QImage>> MediaFrameSession::captureImage(Duration at, CaptureOptions options)
{
    // A strict capture aims 3 ms past the asked time. It fails if the seek does not land, while a
    // loose one goes on with whatever the player shows.
    const auto arrived = co_await withTimeout(
        moveTo(options.awaitFrame ? at + kPastFrameStart : at, options.isCancelled),
        options.awaitFrame ? kStrictLimit : kLooseLimit);
    // Checked before the arrival, because a cancelled move also reports false and would look like
    // a failed seek.
    if (isCancelled(options.isCancelled))
        co_return Err(CancelledFailure("抽帧已取消"));
    // Arrived holds nothing after a timeout and false after a failed seek, and both count here.
    if (options.awaitFrame && arrived != true)
        co_return failureAt("抽帧 seek 未落位（%1ms）", at);
    if (const Duration settle = options.awaitFrame ? options.postFrameSettle : options.settle;
        settle > 0s) {
        co_await sleep(settle);
        if (isCancelled(options.isCancelled))
            co_return Err(CancelledFailure("抽帧已取消"));
    }
    QImage frame = co_await screenshot();
    // Only the last shot is kept. The earlier ones just give the player time to draw.
    for (int shot = 1; shot < options.shots; ++shot) {
        co_await sleep(kBetweenShots);
        frame = co_await screenshot();
    }
    if (frame.isNull())
        co_return failureAt("截图失败（%1ms）", at);
    co_return frame;
}

Task<QImage> MediaFrameSession::screenshot()
{
    for (int attempt = 1;; ++attempt) {
        if (QImage frame = co_await player_->screenshot(); !frame.isNull())
            co_return frame;
        if (attempt == kScreenshotAttempts)
            co_return QImage();
        co_await sleep(kScreenshotPause);
    }
}

Task<Result<QByteArray>> MediaFrameSession::capture(Duration at, CaptureOptions options)
{
    const Result<QImage> frame = co_await captureImage(at, std::move(options));
    if (!frame)
        co_return Err(frame.error());
    // Encoding runs on a worker, so that it does not hold up the calling thread.
    const auto png = co_await runOnWorker([image = *frame] { return encodeImage(image, "PNG"); });
    if (!png)
        co_return Err(PlaybackFailure("抽帧失败"));
    co_return *png;
}

// The position moves when the player takes a seek up, and "seeking" ends once the frame is there.
// Only a seek that lands on the very frame it left shows neither, hence the grace.
Task<bool> MediaFrameSession::moveTo(Duration target, CancelCheck cancelled)
{
    const Duration before = co_await position();
    // Within 100 ms of the target no seek is sent, so there is no movement to wait for.
    const bool near = abs(before - target) <= kSameFrame;
    if (!near && !co_await player_->seek(target))
        co_return false;
    // The loop has no time limit of its own and relies on the one in captureImage.
    for (Duration waited{}; !isCancelled(cancelled) && !player_->isClosed(); waited += kPoll) {
        const Duration now = co_await position();
        // Without this, a seek from 10 s to 10.2 s could pass at once: the old position is already
        // within 300 ms, and "seeking" may not have been set yet.
        const bool begun = near || now != before || waited > kSeekGrace;
        if (begun && abs(now - target) <= kOnTarget && co_await player_->get("seeking") == "no")
            co_return true;
        co_await sleep(kPoll);
    }
    co_return false;
}

Task<Duration> MediaFrameSession::position()
{
    // A value that is not a number, as before anything is loaded, reads as 0 s.
    co_return fromSeconds((co_await player_->get("time-pos")).toDouble());
}

}  // namespace vl
