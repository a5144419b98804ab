#pragma once

#include "vl_core/failure.h"
#include "vl_core/time.h"

#include <optional>
#include <vector>

namespace vl {

struct PlaybackAudioTrack {
    QString id;  // the player's track number in decimal
    std::optional<QString> title;
    std::optional<QString> language;  // the container's tag, unchanged
    std::optional<QString> codec;
    std::optional<std::int64_t> bitrate;  // bits per second
    bool isDefault = false;

    bool operator==(const PlaybackAudioTrack&) const = default;
};

// A quality level.
struct PlaybackVideoTrack {
    QString id;
    std::optional<QString> title;
    std::optional<QString> language;
    std::optional<QString> codec;
    std::optional<int> width;  // as demuxed
    std::optional<int> height;
    std::optional<std::int64_t> bitrate;
    bool isDefault = false;

    bool operator==(const PlaybackVideoTrack&) const = default;
};

struct PlaybackState {
    Duration position{};   // the target, while a seek settles
    Duration duration{};   // zero until it is known
    bool playing = false;  // from a play request to a pause request or the medium's end
    bool buffering = false;
    double rate = 1.0;
    std::optional<Failure> error;  // the player's last error; cleared by `open`
    std::vector<PlaybackAudioTrack> audioTracks;
    std::optional<QString> selectedAudioTrackId;  // only once chosen through the engine
    std::vector<PlaybackVideoTrack> videoTracks;
    std::optional<QString> selectedVideoTrackId;
    std::optional<QString> audioOutputIssue;  // for the learner, while there is no sound device

    // An error before there is even a duration means that nothing will play.
    bool isUnplayable() const { return error && duration <= Duration{} && position <= Duration{}; }
};

}  // namespace vl
