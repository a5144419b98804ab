#pragma once

#include "vl_async/task.h"
#include "vl_core/time.h"

#include <QStringList>

namespace vl {

struct CueAudioRequest {
    QString input;  // a path or an address
    Duration start{};
    Duration end{};
    QString output;
    std::optional<QString> languageTag;  // only a track in this language will do
    std::optional<QString> referer;      // these two count for a remote input
    std::optional<QString> userAgent;
};

// The arguments of `runFfmpeg` for one attempt; without a code it takes the default track.
QStringList cueAudioExtractArgs(const CueAudioRequest& request,
                                const std::optional<QString>& languageCode);

// Cuts a cue's sound into a small MP4 file. A plain value; extractions may outlive it.
class CueAudioExtractor {
public:
    explicit CueAudioExtractor(QString executable) : executable_(std::move(executable)) {}

    // Whether `output` now holds a clip with sound. Otherwise, and after cancelling, no part of
    // one is left.
    Task<bool> extract(CueAudioRequest request) const;

private:
    QString executable_;
};

}  // namespace vl
