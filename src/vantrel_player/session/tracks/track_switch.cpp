/*
 * Carries out a track change and puts the position back if the stream jumped, and spells out
 * bitrates.
 */
#include "vantrel_player/session/tracks/track_switch.h"

#include "vl_async/waiting.h"

#include <cmath>

namespace vl {

Task<bool> switchTrack(SessionCore* core, std::function<Future<Result<>>()> request,
                       Duration settling)
{
    constexpr Duration kRestartDistance = 2s;
    PlaybackEngine& engine = core->engine();
    const PlaybackState before = engine.snapshot();
    if (!core->succeeded(co_await request()))
        co_return false;
    co_await sleep(settling);
    // Playback moves on a little during the wait, so only a jump of more than two seconds, either
    // way, counts as a restart.
    if (abs(engine.snapshot().position - before.position) > kRestartDistance) {
        engine.seek(before.position);
        if (before.playing)
            engine.play();
    }
    co_return true;
}

QString formatBitrate(std::int64_t bitsPerSecond)
{
    const auto bits = static_cast<double>(bitsPerSecond);
    if (bits < 1e6)
        return QString::number(std::lround(bits / 1e3)) + " kbps";
    // 4500000 gives "4.5 Mbps", 12300000 gives "12 Mbps".
    return QString::number(bits / 1e6, 'f', bits < 1e7 ? 1 : 0) + " Mbps";
}

}  // namespace vl
