#include "vl_netsource/ads/mp2t_pts.h"

#include "vl_core/bytes.h"

namespace vl {
namespace {

constexpr qsizetype kPacketBytes = 188;

struct PesStamp {
    bool isVideo;
    Duration pts;
};

std::optional<PesStamp> stampOfPacket(QByteArrayView fromPacket)
{
    ByteReader reader(fromPacket);
    const std::uint32_t header = reader.u32be();
    const bool startsUnit = header & 0x400000;
    const unsigned adaptation = header >> 4 & 3;
    if (!startsUnit || adaptation == 2)
        return std::nullopt;
    if (adaptation == 3)
        reader.skip(reader.u8());
    const bool isPes = reader.u24be() == 1;
    const int streamId = reader.u8();
    reader.skip(3);
    const bool hasPts = reader.u8() & 0x80;
    const int headerLength = reader.u8();
    const std::uint64_t bits = reader.unsignedBe(5);
    if (!reader.ok() || !isPes || !hasPts || headerLength < 5)
        return std::nullopt;
    const auto ticks = (bits >> 33 & 7) << 30 | (bits >> 17 & 0x7fff) << 15 | (bits >> 1 & 0x7fff);
    return PesStamp{(streamId & 0xf0) == 0xe0, Duration(ticks * 1'000'000 / 90'000)};
}

}  // namespace

std::optional<Duration> firstVideoPtsUs(QByteArrayView bytes)
{
    std::optional<Duration> fallback;
    for (qsizetype at = 0; at + kPacketBytes <= bytes.size();) {
        if (bytes[at] != kTsSyncByte) {
            ++at;
            continue;
        }
        const auto stamp = stampOfPacket(bytes.sliced(at));
        if (stamp && stamp->isVideo)
            return stamp->pts;
        if (stamp && !fallback)
            fallback = stamp->pts;
        at += kPacketBytes;
    }
    return fallback;
}

}  // namespace vl
