#pragma once

#include "vl_subtitle_core/embedded_subtitle.h"

namespace vl {

// One track of a Matroska file, of whatever kind.
struct MkvTrack {
    EmbeddedSubtitleInfo info{.isDefault = true};
    std::optional<std::uint64_t> compression;  // the algorithm's number
    QByteArray codecPrivate;                   // of an ASS or SSA track, the script's header

    // A block's content. Absent when it is damaged, or compressed with anything but zlib.
    std::optional<QByteArray> decodePayload(QByteArrayView payload) const;
};

// The usable entries in the data of a Tracks element. Damage is stepped over byte by byte.
std::vector<MkvTrack> readMkvTracks(QByteArrayView data);

}  // namespace vl
