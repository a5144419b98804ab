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
// that stretch's own clock) plays at second `at` of the title, and `titleStart` at its start.
struct HlsVideoClock {
    Duration pts{};
    Duration at{};
    Duration titleStart{};
};

struct HlsSubtitleChunk {
    QString text;
    Duration offset{};  // where its segment starts
    std::optional<HlsVideoClock> videoClock{};
    Duration duration{};  // of its segment, zero when not known
};

std::vector<HlsSubtitleInfo> parseHlsMasterSubtitles(const QString& base, const QString& text);

// One WebVTT text, whether the chunks count time from the title's start or from their own. A chunk
// whose header maps its times to MPEG-TS times (X-TIMESTAMP-MAP) is placed by the video's clock
// where the chunk knows it. A chunk without one in a stretch whose video clock is not the title's
// counts its times as the title's start does, where that puts them within its own segment. A cue
// that neighbouring chunks repeat is written once.
QString mergeHlsSubtitleChunks(const std::vector<HlsSubtitleChunk>& chunks);

}  // namespace vl
