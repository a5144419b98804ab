/*
 * Switches the player's `video-sync` between following the sound and running free of it. The
 * picture runs free only in desync mode, while an active loop plays. After a restart or a seek it
 * follows the sound until both agree, and a coroutine in `resyncing_` then frees it; `followAudio`
 * cancels that wait.
 */
#include "vl_media/engine/video_sync.h"

#include "vl_async/waiting.h"
#include "vl_media/engine/audio_recovery.h"
#include "vl_media/engine/loop_engine.h"
#include "vl_media/engine/seek_pin.h"
#include "vl_media/mpv/mpv_player.h"

#include <cmath>

namespace vl {
namespace {

constexpr Duration kAlignmentWait = 3s;
constexpr Duration kAlignmentPoll = 30ms;
constexpr double kAlignedSeconds = 0.03;
constexpr int kGoodReadings = 2;

}  // namespace

VideoSync::VideoSync(MpvPlayer& player, const LoopEngine& loop, const SeekPin& pin,
                     const AudioRecovery& recovery)
    : player_(player), loop_(loop), pin_(pin), recovery_(recovery)
{}

Task<bool> VideoSync::enableDesync()
{
    resyncing_.cancel();
    desyncMode_ = true;
    // `wantsDesync` reads the mode, so it is set before the write and withdrawn if the player
    // refuses.
    desyncMode_ = (co_await write(wantsDesync() ? "desync" : "audio")).has_value();
    co_return desyncMode_;
}

void VideoSync::freeIfLooping()
{
    if (wantsDesync())
        write("desync");
}

void VideoSync::followAudio()
{
    resyncing_.cancel();
    if (desyncMode_)
        write("audio");
}

void VideoSync::resyncAfterRestart(Duration settle)
{
    if (wantsDesync())
        resyncing_.restart(resync(settle));
}

bool VideoSync::wantsDesync() const
{
    return desyncMode_ && loop_.isActive() && player_.status().playing;
}

Future<Result<>> VideoSync::write(const QString& value)
{
    return player_.set("video-sync", value);
}

Task<> VideoSync::resync(Duration settle)
{
    // Without sound there is nothing to align with, so the picture is freed at once.
    const bool silent = player_.status().audioTracks.empty() || recovery_.issue();
    // Running out of time counts as not aligned, and the picture keeps following the sound.
    if (silent || (co_await withTimeout(waitAvAligned(settle), kAlignmentWait)).value_or(false))
        freeIfLooping();
}

Task<bool> VideoSync::waitAvAligned(Duration settle)
{
    const std::optional<Duration> before = player_.status().position;
    co_await sleep(settle);
    for (int good = 0; wantsDesync();) {
        // Readings count only once the pin is gone and the clock has left its old position; before
        // that they may describe the time before the seek.
        const bool running = !pin_.isSet() && player_.status().position != before;
        const std::optional<double> difference = running ? co_await readAvSync() : std::nullopt;
        // Two good readings in a row are needed: after 0.01, 0.05, 0.02 and 0.02 the count is 1,
        // 0, 1 and 2.
        good = difference && std::abs(*difference) <= kAlignedSeconds ? good + 1 : 0;
        if (good == kGoodReadings)
            co_return true;
        co_await sleep(kAlignmentPoll);
    }
    co_return false;
}

Task<std::optional<double>> VideoSync::readAvSync()
{
    bool parsed = false;
    const double seconds = (co_await player_.get("avsync")).toDouble(&parsed);
    co_return parsed ? std::optional(seconds) : std::nullopt;
}

}  // namespace vl
