#pragma once

#include "vl_core/time.h"
#include "vl_http/http_headers.h"

#include <QString>

#include <optional>

// As much of an HLS playlist as it takes to find the segment that holds a frame.
namespace vl {

struct ResolvedHlsFrame {
    QString segmentAddress;
    Duration offset{};                 // from the segment's start
    std::optional<ByteRange> range{};  // of the file, for a segment that is a byte range of it

    bool operator==(const ResolvedHlsFrame&) const = default;
};

// The address, as written, of the variant with the least bandwidth. Nothing in a media playlist.
std::optional<QString> leanestHlsVariant(const QString& playlist);

// Nothing beyond the last segment, and for a segment that is no playable file by itself: one that
// is encrypted or needs an initialisation section. A byte range of MPEG-TS plays by itself.
std::optional<ResolvedHlsFrame> locateHlsFrame(const QString& playlist, const QString& baseAddress,
                                               Duration position);

}  // namespace vl
