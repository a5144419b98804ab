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

struct HlsSubtitleChunk {
    QString text;
    Duration offset{};  // where its segment starts
};

std::vector<HlsSubtitleInfo> parseHlsMasterSubtitles(const QString& base, const QString& text);

// One WebVTT text, whether the chunks count time from the title's start or from their own. A cue
// that neighbouring chunks repeat is written once.
QString mergeHlsSubtitleChunks(const std::vector<HlsSubtitleChunk>& chunks);

}  // namespace vl
