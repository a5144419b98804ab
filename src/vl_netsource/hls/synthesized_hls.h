#pragma once

#include "vl_core/result.h"
#include "vl_core/time.h"

#include <QStringList>

#include <vector>

namespace vl {

struct SynthesizedSegment {
    QString uri;
    Duration duration{};
};

// How a site serves one large file in chunks whose bounds travel in the query.
struct RangeChunkLayout {
    QString templateUri;  // without the bounds
    QString startKey;
    QString endKey;
    std::int64_t chunkBytes = 0;
    std::int64_t totalBytes = 0;  // until measured
    QString path;

    // Absent unless two of the captured requests are chunks of one path.
    static std::optional<RangeChunkLayout> fromSamples(const QStringList& uris);
    static std::int64_t defaultChunkBytes(const QString& uri);

    QString uriForRange(std::int64_t start, std::int64_t end) const;

    // The chunks of the whole file, whose durations add up to `duration`.
    std::vector<SynthesizedSegment> plan(Duration duration) const;
};

struct HlsQualitySource {
    QString uri;
    std::int64_t bandwidth = 0;
};

QString buildSynthesizedHls(const std::vector<SynthesizedSegment>& segments);

// Fails without a source.
Result<QString> buildQualityMasterHls(const std::vector<HlsQualitySource>& sources);

}  // namespace vl
