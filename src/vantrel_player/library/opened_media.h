#pragma once

#include "vl_core/entities/cue.h"
#include "vl_core/entities/media_ref.h"
#include "vl_core/entities/subtitle_track.h"

#include <vector>

namespace vl {

// A stored track with its cues.
struct OpenedSubtitle {
    SubtitleTrack track;
    std::vector<Cue> cues;
    std::optional<QString> notice;  // what the learner should know about it
};

// Everything that playing a medium needs.
struct OpenedMedia {
    MediaRef ref;
    QString playableUri;  // a local path, or the address that the player reads
    std::optional<QString> externalAudioUri;
    std::optional<QString> referer;
    std::optional<SubtitleTrack> track;
    std::vector<Cue> cues;
    std::optional<QString> notice;  // how the subtitle was found
    bool isSample = false;
    std::optional<QString> cacheKey;  // of an online medium, in the media cache

    bool isOnlineSource() const { return ref.isOnline(); }

    // Whether its audio can be decoded in one piece.
    bool canAnalyzeAudio() const;

    // The same medium with `subtitle`, if there is one, and with `text` as its notice.
    OpenedMedia with(std::optional<OpenedSubtitle> subtitle, std::optional<QString> text) &&;
};

// Whether `address` names an HLS or DASH playlist.
bool isSegmentedManifest(const QString& address);

// Whether `address` is a path or a file address.
bool isLocalMediaUri(const QString& address);

}  // namespace vl
