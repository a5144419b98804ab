/*
 * Turns the sample tables of one trak box into a list of samples with file offsets, sizes and
 * times. Parsing accepts only text handlers and codecs, checks that the tables fit together and
 * keeps views of the size and time tables, while the chunk list is worked out at once. The
 * timeline is built on demand: placedSamples walks the chunks to give each sample its offset and
 * size, then the time runs give it a start and a duration, moved by the shift that readEdits took
 * from the edit list.
 */
#include "vl_subtitle_core/container/mp4_track.h"

#include "vl_core/mp4_box.h"

#include <cmath>

namespace vl {
namespace {

using mp4::child;
using mp4::numberAfterDates;

// When all samples share one size, the count in the box is not backed by an entry for each, so a
// tiny box could ask for billions. This bounds the list that placedSamples builds.
constexpr std::uint32_t kMaxSamples = 50'000;
constexpr qsizetype kMinTrackHeaderBytes = 24;
constexpr qsizetype kMinMediaHeaderBytes = 20;
constexpr int kVersionAndFlagsBytes = 4;
constexpr std::uint32_t kEnabledFlag = 1;

QString fourCharactersAt(QByteArrayView data, int offset)
{
    ByteReader reader(data);
    reader.skip(offset);
    return QString::fromLatin1(reader.bytes(4));
}

// The whole entries of a box that begins with their count.
QByteArrayView entriesOf(QByteArrayView table, int entryBytes)
{
    ByteReader reader(table);
    reader.skip(kVersionAndFlagsBytes);
    // The declared count is not relied on: with 8-byte entries, a count of 5 and 20 bytes present,
    // two entries (16 bytes) are returned. Callers can therefore loop to the end without meeting
    // half an entry.
    const std::int64_t declared = reader.u32be();
    const std::int64_t present = reader.remaining() / entryBytes;
    return reader.bytes(std::min(declared, present) * entryBytes);
}

}  // namespace

std::optional<Mp4Track> Mp4Track::parse(QByteArrayView trak, std::uint32_t movieTimescale)
{
    const QByteArrayView tkhd = child(trak, "tkhd");
    const QByteArrayView mdia = child(trak, "mdia");
    const QByteArrayView mdhd = child(mdia, "mdhd");
    const QByteArrayView stbl = child(child(mdia, "minf"), "stbl");
    const QString handler = fourCharactersAt(child(mdia, "hdlr"), 8);
    if (handler != u"subt" && handler != u"text" && handler != u"sbtl")
        return std::nullopt;
    if (tkhd.size() < kMinTrackHeaderBytes || mdhd.size() < kMinMediaHeaderBytes)
        return std::nullopt;

    Mp4Track track;
    track.info_.codec = fourCharactersAt(child(stbl, "stsd"), 12);
    track.info_.number = static_cast<int>(numberAfterDates(tkhd));
    track.enabled_ = (ByteReader(tkhd).u32be() & kEnabledFlag) != 0;
    track.timescale_ = numberAfterDates(mdhd);
    if (!track.info_.isText() || track.timescale_ == 0 || !track.readTables(stbl))
        return std::nullopt;
    // Comes after the check of the track's timescale, because readEdits divides by it.
    track.readEdits(child(child(trak, "edts"), "elst"), movieTimescale);
    return track;
}

// A film cut without re-encoding keeps its samples and starts the track later in them; a track
// that begins after the others opens with a pause. Only the first stretch of the track counts.
void Mp4Track::readEdits(QByteArrayView elst, std::uint32_t movieTimescale)
{
    ByteReader edits(elst);
    const bool wide = edits.u8() != 0;
    edits.skip(3);
    Duration pause{};
    for (std::uint32_t count = edits.u32be(); count > 0 && edits.ok(); --count) {
        const std::uint64_t length = edits.unsignedBe(wide ? 8 : 4);
        const std::int64_t mediaTime = wide ? static_cast<std::int64_t>(edits.u64be())
                                            : static_cast<std::int32_t>(edits.u32be());
        edits.skip(4);
        if (!edits.ok())
            return;
        // A media time of -1 marks an empty edit, a pause whose length is in units of the movie's
        // timescale, unlike media times, which use the track's own.
        if (mediaTime == -1) {
            if (movieTimescale > 0)
                pause += fromMicroseconds(static_cast<double>(length) * 1'000'000 / movieTimescale);
            continue;
        }
        // With a pause of 2 s and a media time of 45000 at timescale 90000, the shift is 2 s - 0.5
        // s = 1.5 s, so the sample at 0.5 s in the track appears at 2 s in the movie.
        shift_ = pause - fromMicroseconds(static_cast<double>(mediaTime) * 1'000'000 / timescale_);
        return;
    }
}

bool Mp4Track::readTables(QByteArrayView stbl)
{
    ByteReader stsz(child(stbl, "stsz"));
    stsz.skip(kVersionAndFlagsBytes);
    commonSize_ = stsz.u32be();
    sampleCount_ = stsz.u32be();
    if (commonSize_ == 0)
        sizes_ = stsz.bytes(std::int64_t{sampleCount_} * 4);
    timeRuns_ = entriesOf(child(stbl, "stts"), 8);
    // The order matters: readChunks relies on the sample count, so the count is checked first.
    return stsz.ok() && sampleCount_ > 0 && sampleCount_ <= kMaxSamples && !timeRuns_.isEmpty()
           && readChunks(stbl);
}

// False when the chunks do not hold every sample.
bool Mp4Track::readChunks(QByteArrayView stbl)
{
    const QByteArrayView stco = child(stbl, "stco");
    const int offsetBytes = stco.isEmpty() ? 8 : 4;
    ByteReader offsets(entriesOf(stco.isEmpty() ? child(stbl, "co64") : stco, offsetBytes));
    ByteReader runs(entriesOf(child(stbl, "stsc"), 12));
    const auto enterNextRun = [&] {
        ByteReader run(runs.bytes(12));
        run.skip(4);
        return run.u32be();
    };

    std::uint32_t samplesPerChunk = enterNextRun();
    std::uint32_t missing = sampleCount_;
    for (std::uint32_t number = 1; missing > 0 && !offsets.atEnd(); ++number) {
        // Chunks are numbered from 1, and a run holds until the first chunk of the next one; the
        // copy of the reader peeks at that number without consuming it. With 7 samples, 3 chunks
        // and the runs "from 1: 3 samples" and "from 3: 1 sample", the chunks get 3, 3 and 1.
        if (!runs.atEnd() && number >= ByteReader(runs).u32be())
            samplesPerChunk = enterNextRun();
        const Chunk chunk{offsets.unsignedBe(offsetBytes), std::min(samplesPerChunk, missing)};
        if (chunk.samples > 0)
            chunks_.push_back(chunk);
        missing -= chunk.samples;
    }
    return missing == 0;
}

std::vector<Mp4Track::Sample> Mp4Track::placedSamples() const
{
    std::vector<Sample> samples;
    ByteReader sizes(sizes_);
    for (const Chunk& chunk : chunks_) {
        std::uint64_t offset = chunk.offset;
        for (std::uint32_t i = 0; i < chunk.samples; ++i) {
            // readChunks has made sure that the chunks add up to the sample count, so this takes
            // exactly one size per sample.
            samples.push_back(
                {.offset = offset, .size = commonSize_ ? commonSize_ : sizes.u32be()});
            offset += samples.back().size;
        }
    }
    return samples;
}

std::vector<Mp4Track::Sample> Mp4Track::timeline() const
{
    const auto toTime = [this](double units) {
        return fromMicroseconds(std::trunc(units * 1'000'000 / timescale_));
    };
    std::vector<Sample> samples = placedSamples();
    auto sample = samples.begin();
    double units = 0;
    for (ByteReader runs(timeRuns_); !runs.atEnd();) {
        std::uint32_t count = runs.u32be();
        const std::uint32_t delta = runs.u32be();
        for (; count > 0 && sample != samples.end(); --count, ++sample) {
            sample->start = toTime(units) + shift_;
            units += delta;
            // Both ends are converted from the running total, so rounding never piles up and each
            // sample ends where the next starts. At timescale 3 with a delta of 1, the starts are
            // 0, 333333 and 666666 µs, and the third sample lasts 333334 µs.
            sample->duration = toTime(units) + shift_ - sample->start;
        }
    }
    // Samples that the time runs do not reach have no time and are dropped.
    samples.erase(sample, samples.end());
    // A text that is on the screen when the movie starts shows from its first moment.
    std::erase_if(samples, [](const Sample& early) {
        return early.start < 0us && early.start + early.duration <= 0us;
    });
    // The end stays in place: a sample from -1 s lasting 3 s becomes one from 0 lasting 2 s. The
    // duration must be shortened before the start is reset.
    for (Sample& early : samples) {
        if (early.start < 0us) {
            early.duration += early.start;
            early.start = 0us;
        }
    }
    return samples;
}

}  // namespace vl
