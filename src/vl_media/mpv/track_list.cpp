/*
 * Turns mpv's JSON about its tracks and video output into the player's track lists, a rotation and
 * a frame size. One template fills the fields that audio and video tracks share, and the video
 * reader then adds the pixel sizes. Absent values become empty optionals, zeros or false, so a
 * partial report still gives a result.
 */
#include "vl_media/mpv/track_list.h"

namespace vl {
namespace {

std::optional<int> pixelsAt(const Json& object, std::string_view key)
{
    const auto number = jsonInteger(object, key);
    return number ? std::optional(static_cast<int>(*number)) : std::nullopt;
}

template <class Track>
Track trackOf(const Json& entry)
{
    return {.id = QString::number(jsonInteger(entry, "id").value_or(0)),
            .title = jsonText(entry, "title"),
            .language = jsonText(entry, "lang"),
            .codec = jsonText(entry, "codec"),
            .bitrate = jsonInteger(entry, "demux-bitrate"),
            .isDefault = jsonFlag(entry, "default").value_or(false)};
}

}  // namespace

std::vector<PlaybackAudioTrack> audioTracksOf(const Json& trackList)
{
    std::vector<PlaybackAudioTrack> tracks;
    for (const Json& entry : trackList) {
        if (jsonText(entry, "type") == "audio")
            tracks.push_back(trackOf<PlaybackAudioTrack>(entry));
    }
    return tracks;
}

std::vector<PlaybackVideoTrack> videoTracksOf(const Json& trackList)
{
    std::vector<PlaybackVideoTrack> tracks;
    for (const Json& entry : trackList) {
        if (jsonText(entry, "type") != "video")
            continue;
        auto& track = tracks.emplace_back(trackOf<PlaybackVideoTrack>(entry));
        track.width = pixelsAt(entry, "demux-w");
        track.height = pixelsAt(entry, "demux-h");
    }
    return tracks;
}

int rotationOf(const Json& trackList)
{
    for (const Json& entry : trackList) {
        // Comparing the optional with true makes a track without the flag count as not selected.
        if (jsonText(entry, "type") != "video" || jsonFlag(entry, "selected") != true)
            continue;
        const std::int64_t degrees = jsonInteger(entry, "demux-rotation").value_or(0) % 360;
        // 360 lifts a negative remainder above zero and 45 rounds to the nearest quarter turn: -90
        // gives 315 / 90 = 3, so 270, and 350 gives 755 / 90 = 8, so 0.
        return static_cast<int>((degrees + 360 + 45) / 90 % 4 * 90);
    }
    return 0;
}

QSize frameSizeOf(const Json& videoParams)
{
    return {pixelsAt(videoParams, "dw").value_or(0), pixelsAt(videoParams, "dh").value_or(0)};
}

}  // namespace vl
