#pragma once

#include "vl_core/time.h"

#include <QString>

#include <optional>

namespace vl {

// One subtitle line. Its times are the track's own, before calibration.
struct Cue {
    QString id;     // see cueIdFor
    int index = 0;  // position in the track, ordered by start
    Duration start{};
    Duration end{};
    QString rawText;                 // as in the source, lines joined by a line feed
    QString plainText;               // without markup: what is searched, tokenized and collected
    std::optional<QString> actor;    // the speaker, where the source names one
    std::optional<QString> groupId;  // shared by cues that were merged into one sentence

    bool contains(Duration time) const { return start <= time && time < end; }

    bool operator==(const Cue&) const = default;
};

inline QString cueIdFor(const QString& trackId, int index)
{
    return trackId + '_' + QString::number(index);
}

}  // namespace vl
