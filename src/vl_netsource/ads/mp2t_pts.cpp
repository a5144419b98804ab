/*
 * Reads and moves the times in MPEG-TS bytes. Both the reader and the shifter walk the bytes by
 * packets of 188 and go on byte by byte where a packet does not begin with the sync byte; a tail
 * shorter than a packet is not looked at. Stamps are read as ticks and handed out as microseconds,
 * while shifting works on ticks in place. OneClock touches no bytes: it works out the shift that a
 * caller then applies.
 */
#include "vl_netsource/ads/mp2t_pts.h"

#include "vl_core/bytes.h"

namespace vl {
namespace {

constexpr qsizetype kPacketBytes = 188;
constexpr std::uint64_t kClockHz = 90'000;
constexpr std::uint64_t kClockWrap = std::uint64_t(1) << 33;

struct PesStamp {
    bool isVideo;
    Duration pts;
};

std::optional<PesStamp> stampOfPacket(QByteArrayView fromPacket)
{
    // Follows the packet's layout: four header bytes, an adaptation field if the header announces
    // one, then the PES header. The values count only if ok() still holds after the last read.
    ByteReader reader(fromPacket);
    const std::uint32_t header = reader.u32be();
    const bool startsUnit = header & 0x400000;
    // The value 2 means an adaptation field without payload, 3 means both.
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
    // The 33 bits lie in groups of 3, 15 and 15, each followed by a marker bit. The bytes 21 00 05
    // BF 21 (hex) hold 0, 2 and 24464, which is 2 * 32768 + 24464 = 90000 ticks or 1 s.
    const auto ticks = (bits >> 33 & 7) << 30 | (bits >> 17 & 0x7fff) << 15 | (bits >> 1 & 0x7fff);
    return PesStamp{(streamId & 0xf0) == 0xe0, fromMpegTsTicks(ticks)};
}

std::uint64_t wrapped(std::uint64_t ticks, std::int64_t shift)
{
    // Signed, since a shift may be negative and % keeps the sign: 1000 ticks moved by -3000 give
    // -2000, and adding the wrap turns that into 8589932592.
    const auto wrap = static_cast<std::int64_t>(kClockWrap);
    return static_cast<std::uint64_t>(((static_cast<std::int64_t>(ticks) + shift) % wrap + wrap)
                                      % wrap);
}

// The 33 bits of a PES time stamp at `at`, with its marker bits and its leading four bits kept.
void shiftPesStamp(char* at, std::int64_t shift)
{
    const auto byte = [&](int i) {
        return static_cast<std::uint64_t>(static_cast<std::uint8_t>(at[i]));
    };
    const std::uint64_t ticks = (byte(0) >> 1 & 7) << 30 | byte(1) << 22 | (byte(2) >> 1) << 15
                                | byte(3) << 7 | byte(4) >> 1;
    const std::uint64_t moved = wrapped(ticks, shift);
    // Moving the stamp 21 00 05 BF 21 (hex) by 90000 ticks writes 21 00 0B 7E 41, which reads as
    // 180000. The masks keep the bits that are not part of the time.
    at[0] = static_cast<char>((byte(0) & 0xf1) | (moved >> 29 & 0x0e));
    at[1] = static_cast<char>(moved >> 22);
    at[2] = static_cast<char>((byte(2) & 0x01) | (moved >> 14 & 0xfe));
    at[3] = static_cast<char>(moved >> 7);
    at[4] = static_cast<char>((byte(4) & 0x01) | (moved << 1 & 0xfe));
}

// The 33-bit base of a program clock reference at `at`; its extension stays.
void shiftClockReference(char* at, std::int64_t shift)
{
    const auto byte = [&](int i) {
        return static_cast<std::uint64_t>(static_cast<std::uint8_t>(at[i]));
    };
    const std::uint64_t base =
        byte(0) << 25 | byte(1) << 17 | byte(2) << 9 | byte(3) << 1 | byte(4) >> 7;
    const std::uint64_t moved = wrapped(base, shift);
    at[0] = static_cast<char>(moved >> 25);
    at[1] = static_cast<char>(moved >> 17);
    at[2] = static_cast<char>(moved >> 9);
    at[3] = static_cast<char>(moved >> 1);
    at[4] = static_cast<char>((byte(4) & 0x7f) | (moved << 7 & 0x80));
}

void shiftPacket(char* packet, std::int64_t shift)
{
    const auto byte = [&](int i) { return static_cast<std::uint8_t>(packet[i]); };
    const bool startsUnit = byte(1) & 0x40;
    const unsigned adaptation = byte(3) >> 4 & 3;
    int payload = 4;
    if (adaptation & 2) {
        const int length = byte(4);
        // The field must hold its flags and the six bytes of the reference, lie within the packet
        // and have the reference's flag set. This comes before the return below because packets
        // that start no unit may carry a reference too.
        if (length >= 7 && 5 + length <= kPacketBytes && (byte(5) & 0x10))
            shiftClockReference(packet + 6, shift);
        payload = 5 + length;
    }
    // Nine bytes of PES header and two stamps of five make 19, so no write below leaves the
    // packet, whatever length the adaptation field claims.
    if (!startsUnit || !(adaptation & 1) || payload + 19 > kPacketBytes)
        return;
    char* pes = packet + payload;
    const auto at = [&](int i) { return static_cast<std::uint8_t>(pes[i]); };
    const int streamId = at(3);
    // Streams with these numbers have no optional PES header, so the bytes that follow are payload
    // and must not be changed.
    const bool hasHeader = streamId != 0xbc && streamId != 0xbe && streamId != 0xbf
                           && streamId != 0xf0 && streamId != 0xf1 && streamId != 0xf2
                           && streamId != 0xf8 && streamId != 0xff;
    if (at(0) != 0 || at(1) != 0 || at(2) != 1 || !hasHeader || (at(6) & 0xc0) != 0x80)
        return;
    const unsigned stamps = at(7) >> 6;
    const int headerLength = at(8);
    if ((stamps & 2) && headerLength >= 5)
        shiftPesStamp(pes + 9, shift);
    // The second stamp is the decode time. It moves with the first, or the two would drift apart.
    if (stamps == 3 && headerLength >= 10)
        shiftPesStamp(pes + 14, shift);
}

}  // namespace

Duration fromMpegTsTicks(std::uint64_t ticks)
{
    // The remainder is taken first, which also keeps the product within 64 bits.
    return Duration(static_cast<std::int64_t>(ticks % kClockWrap * 1'000'000 / kClockHz));
}

Duration roundMpegTsClock(Duration difference)
{
    // About 26.5 hours. A time 1 s after the wrap less one 1 s before it is about 2 s less the
    // wrap, and comes out as 2 s.
    constexpr Duration wrap(kClockWrap * 1'000'000 / kClockHz);
    const Duration within = (difference % wrap + wrap) % wrap;
    return within > wrap / 2 ? within - wrap : within;
}

void shiftMp2tClock(QByteArray& bytes, Duration shift)
{
    // Rounds towards zero, so a shift under 12 microseconds changes nothing. The return comes
    // before data(), which would copy a shared array.
    const std::int64_t ticks = shift.count() * 90 / 1000;  // microseconds to 90 kHz
    if (ticks == 0)
        return;
    char* data = bytes.data();
    for (qsizetype at = 0; at + kPacketBytes <= bytes.size();) {
        if (data[at] != kTsSyncByte) {
            ++at;
            continue;
        }
        shiftPacket(data + at, ticks);
        at += kPacketBytes;
    }
}

Duration OneClock::join(Duration endBefore, Duration startAfter)
{
    // An encode that ends at 600 s and one that starts at 0 give a shift of 600 s. If the second
    // ends at 300 s, a third from 0 gets 900 s, while one that starts at 300.4 s is within the
    // slack and keeps 600 s.
    const Duration lastEnd = endBefore + shift_;
    if (startAfter + shift_ < lastEnd - kClockSlack || startAfter + shift_ > lastEnd + kClockSlack)
        shift_ = lastEnd - startAfter;
    return shift_;
}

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
