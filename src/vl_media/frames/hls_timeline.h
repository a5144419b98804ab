#pragma once

#include "vl_core/time.h"
#include "vl_http/http_headers.h"

#include <QString>

#include <optional>

// As much of an HLS playlist as it takes to find the segment that holds a frame.
namespace vl {

// What a segment of fragmented MP4 is played after.
struct HlsInitSection {
    QString address;
    std::optional<ByteRange> range{};  // of the file, for a section that is a byte range of it

    bool operator==(const HlsInitSection&) const = default;
};

struct ResolvedHlsFrame {
    QString segmentAddress;
    Duration offset{};                 // from the segment's start
    Duration length{};                 // of the segment, as the playlist tells
    std::optional<ByteRange> range{};  // of the file, for a segment that is a byte range of it
    std::optional<HlsInitSection> init{};

    bool operator==(const ResolvedHlsFrame&) const = default;
};

// The address, as written, of the variant with the least bandwidth. Nothing in a media playlist.
std::optional<QString> leanestHlsVariant(const QString& playlist);

// Nothing beyond the last segment, and for a segment that cannot be played from what the playlist
// tells: one that is encrypted, or a byte range or an initialisation section whose bytes are not
// known. A byte range of MPEG-TS plays by itself, a segment of fragmented MP4 after its section.
std::optional<ResolvedHlsFrame> locateHlsFrame(const QString& playlist, const QString& baseAddress,
                                               Duration position);

}  // namespace vl
