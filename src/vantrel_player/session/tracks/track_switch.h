#pragma once

#include "vantrel_player/session/session_core.h"

#include <algorithm>

// What choosing an audio track and choosing a quality have in common.
namespace vl {

// The track that is playing: the chosen one, else the default, else the first. Null without tracks.
template <class Track>
const Track* resolveTrackSelection(const std::vector<Track>& tracks,
                                   const std::optional<QString>& selectedId)
{
    auto track = std::ranges::find(tracks, selectedId, &Track::id);
    if (track == tracks.end())
        track = std::ranges::find_if(tracks, &Track::isDefault);
    if (track == tracks.end())
        track = tracks.begin();
    return track == tracks.end() ? nullptr : &*track;
}

// Asks the engine for another track and, should the stream restart over that within `settling`,
// brings playback back to where it was. A refusal is shown, and the answer is false.
Task<bool> switchTrack(SessionCore* core, std::function<Future<Result<>>()> request,
                       Duration settling);

// "128 kbps", "4.5 Mbps"
QString formatBitrate(std::int64_t bitsPerSecond);

}  // namespace vl
