/*
 * Finds and moves the clocks inside fragmented MP4 without rebuilding any box. `mp4TracksOf` reads
 * the ticks per second of each track from the initialisation segment, and the other two functions
 * need that result to turn the ticks of a media segment into time or back. Boxes are walked by
 * their absolute offsets, so a field found while reading can later be overwritten in place, at its
 * old size.
 */
#include "vl_netsource/cache/mp4_fragments.h"

#include "vl_core/mp4_box.h"

#include <QtEndian>

#include <functional>

namespace vl {
namespace {

using mp4::Box;

// Big-endian, as MP4 stores numbers: 00 00 03 E8 gives 1000. Neither this nor `writeBig` checks
// bounds; callers first make sure that the field lies within its box.
std::uint64_t readBig(QByteArrayView bytes, qsizetype at, int size)
{
    std::uint64_t value = 0;
    for (int byte = 0; byte < size; ++byte)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + byte]);
    return value;
}

void writeBig(QByteArray& bytes, qsizetype at, int size, std::uint64_t value)
{
    for (int byte = size - 1; byte >= 0; --byte, value >>= 8)
        bytes[at + byte] = static_cast<char>(value & 0xff);
}

// Calls `visit` for each box from `from` to `to`, in order, until it answers false.
void eachBox(QByteArrayView bytes, qsizetype from, qsizetype to,
             const std::function<bool(const Box&)>& visit)
{
    for (std::int64_t at = from; const auto box = mp4::decodeBox(bytes.sliced(at, to - at), at, to);
         at = box->end) {
        if (!visit(*box))
            return;
    }
}

std::optional<Box> child(QByteArrayView bytes, const Box& parent, const char* type)
{
    std::optional<Box> found;
    eachBox(bytes, parent.dataStart, parent.end, [&](const Box& box) {
        if (box.type == type)
            found = box;
        return !found;
    });
    return found;
}

// A full box's version, which says how wide its times are.
int versionOf(QByteArrayView bytes, const Box& box)
{
    // The version is the first byte of the data. An empty box gives -1, which callers treat like
    // version 0, with 4-byte times; their own length checks then rule the box out.
    return box.dataStart < box.end ? static_cast<std::uint8_t>(bytes[box.dataStart]) : -1;
}

struct DecodeTime {
    std::uint32_t track = 0;
    qsizetype at = 0;  // of the field
    int size = 0;
};

// The decode time fields of the fragments of a segment, in order.
std::vector<DecodeTime> decodeTimes(QByteArrayView bytes)
{
    std::vector<DecodeTime> times;
    eachBox(bytes, 0, bytes.size(), [&](const Box& moof) {
        if (moof.type != "moof")
            return true;
        eachBox(bytes, moof.dataStart, moof.end, [&](const Box& traf) {
            const auto tfhd = traf.type == "traf" ? child(bytes, traf, "tfhd") : std::nullopt;
            const auto tfdt = tfhd ? child(bytes, traf, "tfdt") : std::nullopt;
            // The version and flags take the first 4 bytes of both boxes. The track number follows
            // in `tfhd`, and in `tfdt` the time, of 8 bytes in version 1 and else 4. A `traf`
            // without both boxes, or with one too short, is passed over.
            const int size = tfdt && versionOf(bytes, *tfdt) == 1 ? 8 : 4;
            if (tfhd && tfdt && tfhd->dataStart + 8 <= tfhd->end
                && tfdt->dataStart + 4 + size <= tfdt->end)
                times.push_back({static_cast<std::uint32_t>(readBig(bytes, tfhd->dataStart + 4, 4)),
                                 tfdt->dataStart + 4, size});
            return true;
        });
        return true;
    });
    return times;
}

// Rounds to the nearest tick, halves away from zero: at 90000 ticks per second, 10 microseconds
// are 0.9 ticks and give 1, and -10 give -1. The half takes the sign of the product because
// division cuts towards zero. 128 bits keep the product from overflowing.
std::int64_t ticksOf(Duration time, std::uint32_t timescale)
{
    const auto product = static_cast<__int128>(time.count()) * timescale;
    return static_cast<std::int64_t>((product + (product < 0 ? -500000 : 500000)) / 1000000);
}

struct TimeField {
    qsizetype at = 0;
    int size = 0;
    std::int64_t ticks = 0;  // to add
};

// `time` with `ticks` added, when the result fits its field.
std::optional<std::uint64_t> moved(QByteArrayView bytes, const TimeField& time)
{
    const auto sum = static_cast<__int128>(readBig(bytes, time.at, time.size)) + time.ticks;
    // A 4-byte field may use its full unsigned range, an 8-byte one only the signed range. A time
    // of 1000 moved by -1001 ticks would be -1 and gives none.
    const __int128 largest = time.size == 8 ? INT64_MAX : __int128(UINT32_MAX);
    return sum >= 0 && sum <= largest ? std::optional(static_cast<std::uint64_t>(sum))
                                      : std::nullopt;
}

}  // namespace

Mp4Tracks mp4TracksOf(QByteArrayView init)
{
    Mp4Tracks tracks;
    eachBox(init, 0, init.size(), [&](const Box& moov) {
        if (moov.type != "moov")
            return true;
        eachBox(init, moov.dataStart, moov.end, [&](const Box& trak) {
            const auto tkhd = trak.type == "trak" ? child(init, trak, "tkhd") : std::nullopt;
            const auto mdia = tkhd ? child(init, trak, "mdia") : std::nullopt;
            const auto mdhd = mdia ? child(init, *mdia, "mdhd") : std::nullopt;
            if (!mdhd)
                return true;
            const int tkhdTimes = versionOf(init, *tkhd) == 1 ? 8 : 4;
            const int mdhdTimes = versionOf(init, *mdhd) == 1 ? 8 : 4;
            // Two times, creation and modification, lie between the flags and the wanted field in
            // both boxes. It is thus at 12 with 4-byte times and at 20 with 8-byte ones.
            const qsizetype trackAt = tkhd->dataStart + 4 + 2 * tkhdTimes;
            const qsizetype scaleAt = mdhd->dataStart + 4 + 2 * mdhdTimes;
            if (trackAt + 4 > tkhd->end || scaleAt + 4 > mdhd->end)
                return true;
            const auto track = static_cast<std::uint32_t>(readBig(init, trackAt, 4));
            const auto timescale = static_cast<std::uint32_t>(readBig(init, scaleAt, 4));
            // `firstMp4DecodeTime` divides by the timescale, so a track with none must stay out of
            // the map.
            if (timescale == 0)
                return true;
            tracks.timescales[track] = timescale;
            const auto hdlr = child(init, *mdia, "hdlr");
            // The handler type is the 4 bytes at 8. The first picture track wins; later ones still
            // get their timescale.
            if (!tracks.video && hdlr && hdlr->dataStart + 12 <= hdlr->end
                && init.sliced(hdlr->dataStart + 8, 4) == QByteArrayView("vide"))
                tracks.video = track;
            return true;
        });
        return false;
    });
    return tracks;
}

std::optional<Duration> firstMp4DecodeTime(QByteArrayView segment, const Mp4Tracks& tracks)
{
    const std::vector<DecodeTime> times = decodeTimes(segment);
    const auto isKnown = [&](const DecodeTime& time) {
        return tracks.timescales.contains(time.track);
    };
    // Without a picture track the comparison with the empty optional is false throughout, and the
    // search below takes the first known track instead.
    auto first = std::ranges::find_if(
        times, [&](const DecodeTime& time) { return isKnown(time) && time.track == tracks.video; });
    if (first == times.end())
        first = std::ranges::find_if(times, isKnown);
    if (first == times.end())
        return std::nullopt;
    // At 90000 ticks per second, 180000 ticks give 2000000 microseconds. The division cuts off any
    // fraction, and `at` finds its track because both searches demand a known one.
    const auto ticks = static_cast<__int128>(readBig(segment, first->at, first->size));
    return Duration(
        static_cast<std::int64_t>(ticks * 1000000 / tracks.timescales.at(first->track)));
}

bool shiftMp4Clock(QByteArray& segment, Duration shift, const Mp4Tracks& tracks)
{
    std::vector<TimeField> fields;
    for (const DecodeTime& time : decodeTimes(segment)) {
        if (const auto timescale = tracks.timescales.find(time.track);
            timescale != tracks.timescales.end())
            fields.push_back({time.at, time.size, ticksOf(shift, timescale->second)});
    }
    // A segment index counts on its own ticks.
    eachBox(segment, 0, segment.size(), [&](const Box& sidx) {
        // In `sidx` the timescale is at 8 and the earliest time at 12, 4 or 8 bytes wide by the
        // version.
        const int size = versionOf(segment, sidx) == 1 ? 8 : 4;
        if (sidx.type == "sidx" && sidx.dataStart + 12 + size <= sidx.end) {
            const auto timescale =
                static_cast<std::uint32_t>(readBig(segment, sidx.dataStart + 8, 4));
            if (timescale > 0)
                fields.push_back({sidx.dataStart + 12, size, ticksOf(shift, timescale)});
        }
        return true;
    });
    // All results are checked before the first write, so a failure leaves the segment untouched.
    // The fields do not overlap, so computing each again below gives the value checked here.
    // Without any field the answer is true.
    if (!std::ranges::all_of(
            fields, [&](const TimeField& time) { return moved(segment, time).has_value(); }))
        return false;
    for (const TimeField& time : fields)
        writeBig(segment, time.at, time.size, *moved(segment, time));
    return true;
}

}  // namespace vl
