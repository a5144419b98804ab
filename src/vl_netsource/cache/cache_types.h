#pragma once

#include "vl_core/time.h"

#include <QString>

namespace vl {

struct CachedMediaInfo {
    QString key;
    std::int64_t bytes = 0;
    double fraction = 0;
    bool complete = false;
};

struct CacheUsage {
    std::int64_t usedBytes = 0;
    std::int64_t capacityBytes = 0;
};

// A stretch of play time that is on disk.
struct CacheSpan {
    Duration start{};
    Duration end{};

    bool operator==(const CacheSpan&) const = default;
};

struct CachedClip {
    QString path;
    Duration start{};  // in the title
};

struct CoverFrameCandidate {
    QString path;
    Duration offset{};    // in the file
    Duration position{};  // in the title
};

}  // namespace vl
