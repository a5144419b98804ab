#pragma once

#include "vl_core/time.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vl {

enum class HlsUriKind { Variant, Segment, Key, Init, Media };

struct HlsUriRef {
    QString uri;  // absolute
    HlsUriKind kind;
    int index;         // a variant's or a segment's number; else the count of earlier references
    Duration start{};  // of a segment
    Duration duration{};

    // Of a segment: what a player needs to decode it.
    QString initUri{};
    QString keyUri{};
    QString keyAttributes{};          // empty when it is not encrypted; the IV is always spelt out
    bool afterDiscontinuity = false;  // its clock may start again
};

struct HlsPlaylist {
    QString text;
    std::vector<HlsUriRef> refs;
    bool isMaster = false;
    bool isLive = false;
};

struct HlsVariantInfo {
    QString uri;
    std::optional<std::int64_t> bandwidth;
    std::optional<std::int64_t> averageBandwidth;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<QString> name;
    std::optional<QString> codecs;
};

using HlsRewrite = std::function<QString(const QString& uri, HlsUriKind kind, int index)>;

// Replaces every URI of a playlist, resolved against `base`, by what `rewrite` answers. The k-th
// segment has the number `segmentIndexes[k]`, or k when the list does not reach it.
HlsPlaylist rewriteHlsPlaylist(const QString& base, const HlsRewrite& rewrite, const QString& text,
                               const std::vector<int>& segmentIndexes = {});

// The segments of a media playlist, whether it has ended or not.
std::vector<HlsUriRef> hlsSegmentsOf(const QString& base, const QString& text,
                                     const std::vector<int>& segmentIndexes = {});

std::vector<HlsVariantInfo> parseHlsMasterVariants(const QString& base, const QString& text);
bool declaresSeparateAudio(const QString& text);

// The lines without their trailing white space.
QStringList hlsLines(const QString& text);

// The attribute list after the colon of a tag, with the values unquoted and trimmed.
QHash<QString, QString> hlsAttributes(const QString& tagLine);
std::optional<QString> hlsAttribute(const QHash<QString, QString>& attributes, const QString& name);

// The duration of an "#EXTINF:" line; zero when it has none that makes sense.
Duration extinfDuration(const QString& line);
QString extinfLine(Duration duration);
QString targetDurationLine(Duration longest);

}  // namespace vl
