/*
 * Decodes element headers, each an id followed by a size. Both are numbers whose leading zero bits
 * tell their length; the marker bit is stripped on reading and put back for the id, whose enum
 * values include it.
 */
#include "vl_subtitle_core/container/ebml.h"

#include <bit>

namespace vl::ebml {
namespace {

constexpr int kMaxIdLength = 4;
constexpr int kMaxSizeLength = 8;

// Each byte carries 7 bits of value and the marker sits just above them: 0x4000 for two bytes.
constexpr std::uint64_t markerBit(qsizetype length)
{
    return std::uint64_t{1} << (7 * length);
}

}  // namespace

std::optional<std::uint64_t> readVariableInteger(ByteReader& reader, int maxLength)
{
    // Peeks through a copy, so the first byte is read again below. 0x40 0x05 has one leading zero,
    // hence two bytes, and 0x4005 without its marker is 5.
    const int length = std::countl_zero(ByteReader(reader).u8()) + 1;
    if (length > maxLength)
        return std::nullopt;
    const std::uint64_t value = reader.unsignedBe(length);
    return reader.ok() ? std::optional(value ^ markerBit(length)) : std::nullopt;
}

std::optional<Element> decodeElement(QByteArrayView bytes, std::int64_t position,
                                     std::int64_t limit)
{
    ByteReader reader(bytes);
    const auto id = readVariableInteger(reader, kMaxIdLength);
    const qsizetype idLength = reader.position();
    const auto size = id ? readVariableInteger(reader, kMaxSizeLength) : std::nullopt;
    if (!size)
        return std::nullopt;
    // All value bits set means an unknown size: 0xFF reads as 127, which is 0x80 - 1.
    const bool hasSize = *size != markerBit(reader.position() - idLength) - 1;
    const std::int64_t dataStart = position + reader.position();
    return Element{.id = static_cast<Id>(*id | markerBit(idLength)),
                   .start = position,
                   .dataStart = dataStart,
                   .end = hasSize ? std::min(dataStart + static_cast<std::int64_t>(*size), limit)
                                  : limit,
                   .hasSize = hasSize};
}

std::optional<Element> elementAt(QByteArrayView buffer, std::int64_t position)
{
    return decodeElement(buffer.sliced(position), position, buffer.size());
}

std::uint64_t unsignedValue(QByteArrayView data)
{
    return ByteReader(data).unsignedBe(data.size());
}

}  // namespace vl::ebml
