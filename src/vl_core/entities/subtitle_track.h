#pragma once

#include "vl_core/time.h"

#include <QString>

#include <optional>

namespace vl {

// Where a track came from. The values are stored.
enum class SubtitleTrackKind { Embedded = 0, Sidecar = 1, Ocr = 2, Online = 3 };

// One subtitle track of a media item, with its calibration.
struct SubtitleTrack {
    QString id;
    QString mediaRefId;
    SubtitleTrackKind kind = SubtitleTrackKind::Sidecar;
    QString language = "en";
    Duration offset{};                 // added after scaling
    double scaleFactor = 1.0;          // finite and not zero
    std::optional<QString> sourceUri;  // a file's path, or "<provider>://<file id>"
    std::optional<QString> displayName;
    std::optional<int> readerVersion;  // of the container reader that extracted the cues

    // Track time to media time.
    Duration project(Duration time) const
    {
        return fromMicroseconds(static_cast<double>(time.count()) * scaleFactor) + offset;
    }

    // Media time to track time.
    Duration unproject(Duration time) const
    {
        return fromMicroseconds(static_cast<double>((time - offset).count()) / scaleFactor);
    }

    bool operator==(const SubtitleTrack&) const = default;
};

}  // namespace vl
