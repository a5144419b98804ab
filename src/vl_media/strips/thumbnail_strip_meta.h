#pragma once

#include "vl_core/json.h"
#include "vl_core/time.h"

namespace vl {

constexpr int kChunkSeconds = 60;

// The name of a strip's folder. A file that is replaced, grows or is touched gets a new one.
QString thumbnailStripKey(const QString& path, std::int64_t size, std::int64_t mtimeMs);

// The description of a strip, kept beside its chunks.
struct ThumbnailStripMeta {
    QString sourceUri;
    std::int64_t sourceSize = 0;
    std::int64_t sourceMtimeMs = 0;
    std::int64_t intervalMs = 1000;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t durationMs = 0;
    std::int64_t chunkSeconds = kChunkSeconds;

    Duration duration() const { return fromMicroseconds(1000.0 * double(durationMs)); }
    QString key() const { return thumbnailStripKey(sourceUri, sourceSize, sourceMtimeMs); }

    Json toJson() const;
    static std::optional<ThumbnailStripMeta> tryParse(const Json& value);

    bool operator==(const ThumbnailStripMeta&) const = default;
};

}  // namespace vl
