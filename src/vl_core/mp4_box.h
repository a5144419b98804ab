#pragma once

#include "vl_core/bytes.h"

#include <functional>
#include <optional>

// The binary framing of MP4 and QuickTime files.
namespace vl::mp4 {

constexpr int kMaxHeaderLength = 16;

// Positions count from the start of the file or the buffer that the box was found in.
struct Box {
    QByteArrayView type;  // a view of the bytes that the box was decoded from
    std::int64_t dataStart;
    std::int64_t end;

    std::int64_t size() const { return end - dataStart; }
};

// The box whose header is at the front of `bytes`, which lie at `position` of `limit` bytes.
std::optional<Box> decodeBox(QByteArrayView bytes, std::int64_t position, std::int64_t limit);

// Calls `visit` with the data of each `type` box in `buffer`, up to the first damage.
void forEachChild(QByteArrayView buffer, QByteArrayView type,
                  const std::function<void(QByteArrayView)>& visit);

// The data of the first `type` box in `buffer`; empty when there is none.
QByteArrayView child(QByteArrayView buffer, QByteArrayView type);

// The timescale of "mvhd" and "mdhd" and the track id of "tkhd", which follow two dates whose width
// depends on the box's version.
std::uint32_t numberAfterDates(QByteArrayView header);

}  // namespace vl::mp4
