#pragma once

#include "vl_core/entities/subtitle_track.h"

namespace vl {

// The display name of a track made from this file; absent for one that says nothing, like "1.srt".
std::optional<QString> subtitleTrackNameOf(const QString& fileName);

// The provider of "<provider>://<file id>"; empty when there is none.
QString onlineSubtitleProvider(const std::optional<QString>& sourceUri);

// The line under an online track among the subtitle choices.
QString onlineSubtitleTrackDetail(const SubtitleTrack& track, bool editedCopy);

}  // namespace vl
