#pragma once

#include "vl_core/json.h"
#include "vl_media/engine/playback_state.h"

#include <QSize>

// Reads libmpv's "track-list" and "video-params".
namespace vl {

std::vector<PlaybackAudioTrack> audioTracksOf(const Json& trackList);
std::vector<PlaybackVideoTrack> videoTracksOf(const Json& trackList);

// The clockwise turn that the selected video track asks for: 0, 90, 180 or 270.
int rotationOf(const Json& trackList);

QSize frameSizeOf(const Json& videoParams);

}  // namespace vl
