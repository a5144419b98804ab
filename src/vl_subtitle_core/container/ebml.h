#pragma once

#include "vl_core/bytes.h"

#include <optional>

// The binary framing of Matroska and WebM.
namespace vl::ebml {

// As they stand in the file, marker bits included.
enum class Id : std::uint32_t {
    Header = 0x1A45DFA3,
    Segment = 0x18538067,
    Info = 0x1549A966,
    TimestampScale = 0x2AD7B1,
    Tracks = 0x1654AE6B,
    TrackEntry = 0xAE,
    TrackNumber = 0xD7,
    CodecId = 0x86,
    CodecPrivate = 0x63A2,
    FlagDefault = 0x88,
    Name = 0x536E,
    Language = 0x22B59C,
    LanguageBcp47 = 0x22B59D,
    ContentEncodings = 0x6D80,
    ContentEncoding = 0x6240,
    ContentCompression = 0x5034,
    ContentCompAlgo = 0x4254,
    Cluster = 0x1F43B675,
    Timestamp = 0xE7,
    SimpleBlock = 0xA3,
    BlockGroup = 0xA0,
    Block = 0xA1,
    BlockDuration = 0x9B,
};

constexpr int kMaxHeaderLength = 12;

// Positions count from the start of the file or the buffer that the element was found in.
struct Element {
    Id id;
    std::int64_t start;
    std::int64_t dataStart;
    std::int64_t end;  // beyond `start`; where the file or buffer ends if the size is unknown
    bool hasSize;

    std::int64_t size() const { return end - dataStart; }
    QByteArrayView dataIn(QByteArrayView buffer) const { return buffer.sliced(dataStart, size()); }
};

// A number of one to `maxLength` bytes that tells its own length, without the marker bit.
std::optional<std::uint64_t> readVariableInteger(ByteReader& reader, int maxLength);

// The element whose header is at the front of `bytes`, which lie at `position` of `limit` bytes.
std::optional<Element> decodeElement(QByteArrayView bytes, std::int64_t position,
                                     std::int64_t limit);

std::optional<Element> elementAt(QByteArrayView buffer, std::int64_t position);

std::uint64_t unsignedValue(QByteArrayView data);

// Calls `visit` with the data of each `id` element in `buffer`, up to the first damage.
void forEachChild(QByteArrayView buffer, Id id, const std::invocable<QByteArrayView> auto& visit)
{
    for (auto child = elementAt(buffer, 0); child; child = elementAt(buffer, child->end)) {
        if (child->id == id)
            visit(child->dataIn(buffer));
    }
}

}  // namespace vl::ebml
