#pragma once

#include "vl_core/time.h"

#include <QString>

#include <optional>
#include <vector>

namespace vl {

struct HlsSubtitleInfo {
    int index = 0;  // among the master's subtitle renditions
    QString uri;
    std::optional<QString> language;
    std::optional<QString> name;
    bool isDefault = false;
};

// Where the video of a chunk's stretch between discontinuities shows an MPEG-TS time: `pts` (on
// that stretch's own clock) plays at second `at` of the title.
struct HlsVideoClock {
    Duration pts{};
    Duration at{};
};

struct HlsSubtitleChunk {
    QString text;
    Duration offset{};  // where its segment starts
    std::optional<HlsVideoClock> videoClock{};
};

std::vector<HlsSubtitleInfo> parseHlsMasterSubtitles(const QString& base, const QString& text);

// One WebVTT text, whether the chunks count time from the title's start or from their own. A chunk
// whose header maps its times to MPEG-TS times (X-TIMESTAMP-MAP) is placed by the video's clock
// where the chunk knows it. A cue that neighbouring chunks repeat is written once.
QString mergeHlsSubtitleChunks(const std::vector<HlsSubtitleChunk>& chunks);

}  // namespace vl
