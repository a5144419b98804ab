/*
 * Finds the text tracks of an MP4 file and turns one of them into a parsed subtitle. Both public
 * methods wrap the source in a PeekReader and call readTextTracks, which loads the whole moov box
 * and lets Mp4Track parse the trak boxes in it. Extraction then takes the track's timeline, reads
 * the text of each sample from its place in the file and hands start and text to a TrackRebuilder.
 * The tracks look into the reader's buffer, so whatever is needed from their tables must be taken
 * before the first sample is read.
 */
#include "vl_subtitle_core/container/mp4_subtitle_extractor.h"

#include "vl_core/mp4_box.h"
#include "vl_subtitle_core/container/mp4_track.h"
#include "vl_subtitle_core/container/peek_reader.h"
#include "vl_subtitle_core/container/track_rebuilder.h"

#include <set>

namespace vl {
namespace {

constexpr auto kExtractionFailed = "MP4 内嵌字幕提取失败";
constexpr std::int64_t kMinFileBytes = 16;
constexpr std::int64_t kMaxMovieBoxBytes = 64 * kMiB;
constexpr std::int64_t kMaxSampleBytes = 1 * kMiB;

// Text samples are small and far apart, with the video between them.
constexpr std::int64_t kReadAhead = 4 * kKiB;

std::optional<mp4::Box> findMovieBox(PeekReader& reader)
{
    if (reader.length() < kMinFileBytes)
        return std::nullopt;
    // Only the start of each top-level box is read before the jump to its end, so a moov that
    // follows gigabytes of video is found without reading the video. A header that cannot be
    // decoded ends the search.
    for (std::int64_t position = 0;;) {
        const QByteArrayView header = reader.read(position, mp4::kMaxHeaderLength);
        const auto box = mp4::decodeBox(header, position, reader.length());
        if (!box || box->type == "moov")
            return box;
        position = box->end;
    }
}

// The ids of the tracks that another one names as its chapters, which are titles, not subtitles.
std::set<int> chapterTrackIds(QByteArrayView movie)
{
    std::set<int> ids;
    mp4::forEachChild(movie, "trak", [&](QByteArrayView trak) {
        mp4::forEachChild(mp4::child(trak, "tref"), "chap", [&](QByteArrayView chapters) {
            for (ByteReader reader(chapters); reader.remaining() >= 4;)
                ids.insert(static_cast<int>(reader.u32be()));
        });
    });
    return ids;
}

// The tracks are views of the reader's buffer, so they last until its next read.
Result<std::vector<Mp4Track>> readTextTracks(PeekReader& reader, const QString& readingFailed)
{
    const auto box = findMovieBox(reader);
    if (box && box->size() > kMaxMovieBoxBytes)
        return Err(ParseFailure("MP4 的 moov 盒过大，无法解析内嵌字幕"));
    const QByteArrayView movie = box ? reader.read(box->dataStart, box->size()) : QByteArrayView();
    // A failed source also gives a short or empty view, so its failure must be reported before the
    // size check below calls the file truncated. A file without a moov box passes both checks and
    // yields no tracks.
    if (const auto failure = reader.failure(readingFailed))
        return Err(*failure);
    if (box && movie.size() < box->size())
        return Err(ParseFailure("MP4 文件不完整：moov 被截断"));

    std::vector<Mp4Track> tracks;
    // Gathered in a pass of its own, because a chapter track may come before the track that names
    // it.
    const std::set<int> chapters = chapterTrackIds(movie);
    const std::uint32_t timescale = mp4::numberAfterDates(mp4::child(movie, "mvhd"));
    mp4::forEachChild(movie, "trak", [&](QByteArrayView trak) {
        auto track = Mp4Track::parse(trak, timescale);
        if (track && !chapters.contains(track->info().number))
            tracks.push_back(std::move(*track));
    });
    std::ranges::stable_partition(tracks, &Mp4Track::isEnabled);
    return tracks;
}

// A length, the text, and then boxes that style it.
QByteArray timedTextOf(QByteArrayView sample)
{
    ByteReader reader(sample);
    const qsizetype length = reader.u16be();
    // The length is cut to what the sample holds: the bytes 00 05 48 69 give just "Hi".
    return reader.bytes(std::min(length, reader.remaining())).toByteArray();
}

// A box for each cue that is on the screen.
QByteArray webVttTextOf(QByteArrayView sample)
{
    QByteArray text;
    mp4::forEachChild(sample, "vttc", [&](QByteArrayView cue) {
        text.append(mp4::child(cue, "payl")).append('\n');
    });
    return text;
}

QByteArray sampleText(PeekReader& reader, const Mp4Track::Sample& sample, const QString& codec)
{
    // An oversized sample counts as an empty text instead of failing the track, and still ends the
    // text before it.
    if (sample.size > kMaxSampleBytes)
        return {};
    const QByteArrayView bytes = reader.read(static_cast<std::int64_t>(sample.offset), sample.size);
    return codec == u"wvtt" ? webVttTextOf(bytes) : timedTextOf(bytes);
}

}  // namespace

Result<std::vector<EmbeddedSubtitleInfo>>
Mp4SubtitleExtractor::listSubtitleTracks(ContainerByteSource& source) const
{
    PeekReader reader(source, kReadAhead);
    const auto tracks = readTextTracks(reader, "MP4 字幕轨列表读取失败");
    if (!tracks)
        return Err(tracks.error());
    std::vector<EmbeddedSubtitleInfo> infos;
    std::ranges::transform(*tracks, std::back_inserter(infos), &Mp4Track::info);
    return infos;
}

Result<std::optional<ExtractedEmbeddedSubtitle>>
Mp4SubtitleExtractor::extract(ContainerByteSource& source, int number, const CancelCheck& cancelled,
                              const QString& trackId) const
{
    PeekReader reader(source, kReadAhead);
    const auto tracks = readTextTracks(reader, kExtractionFailed);
    if (!tracks)
        return Err(tracks.error());
    if (tracks->empty())
        return std::nullopt;
    const auto track = std::ranges::find_if(
        *tracks, [&](const Mp4Track& candidate) { return candidate.info().number == number; });
    if (track == tracks->end())
        return Err(ParseFailure("MP4 里没有字幕轨 #" + QString::number(number)));

    const std::vector<Mp4Track::Sample> samples = track->timeline();
    if (samples.empty())
        return std::nullopt;
    TrackRebuilder rebuilder;
    for (const Mp4Track::Sample& sample : samples) {
        if (isCancelled(cancelled))
            return Err(extractionCancelled());
        // No duration is passed, so a text lasts until the next sample starts, at most ten
        // seconds, and an empty sample leaves a gap. Only the last sample's own duration is used,
        // in the call of finish.
        rebuilder.add(sample.start, sampleText(reader, sample, track->info().codec));
        if (rebuilder.isOverfull())
            return Err(ParseFailure(kExtractionFailed, "the track is too large"));
    }
    // Reads after a failure give empty texts, so one question after the loop is enough. Without it
    // a track cut short by the source would pass as complete.
    if (const auto failure = reader.failure(kExtractionFailed))
        return Err(*failure);
    return std::move(rebuilder).finish(track->info(), trackId, samples.back().duration);
}

}  // namespace vl
