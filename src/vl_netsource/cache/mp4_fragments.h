#pragma once

#include "vl_core/time.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <map>
#include <optional>

namespace vl {

// What an initialisation segment of fragmented MP4 tells of its tracks: the ticks per second of
// each by its number, and which is the picture.
struct Mp4Tracks {
    std::map<std::uint32_t, std::uint32_t> timescales;
    std::optional<std::uint32_t> video;
};

Mp4Tracks mp4TracksOf(QByteArrayView init);

// The decode time at which the first fragment of a media segment begins: of its picture, else of
// the first track it holds.
std::optional<Duration> firstMp4DecodeTime(QByteArrayView segment, const Mp4Tracks& tracks);

// Moves the decode time of every fragment, and the earliest time of every segment index, of whole
// boxes of a media segment by `shift`, rounded to each track's ticks. False, with nothing moved,
// when a time would fall before zero or beyond what its field holds: the segment's fragments
// would no longer follow one another.
bool shiftMp4Clock(QByteArray& segment, Duration shift, const Mp4Tracks& tracks);

}  // namespace vl
