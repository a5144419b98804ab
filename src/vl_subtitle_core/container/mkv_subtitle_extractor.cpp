/*
 * Lists a file's subtitle tracks, rebuilds one text track as a subtitle, or hands out a track's
 * blocks as they are. Each call parses the source anew through an MkvFile of its own and keeps
 * nothing for the next. Read failures are asked for before the result of parsing is used, and
 * again after a walk, because readBlocks reports nothing but cancelling.
 */
#include "vl_subtitle_core/container/mkv_subtitle_extractor.h"

#include "vl_subtitle_core/container/track_rebuilder.h"

namespace vl {
namespace {

constexpr auto kExtractionFailed = "MKV 内嵌字幕提取失败";
constexpr auto kReadingFailed = "MKV 字幕轨读取失败";

// The pointer leads into the file's own list, so it must not outlive the file. An empty codec
// matches any, and the first of several tracks with the same number is taken.
const MkvTrack* findTrack(const MkvFile& file, int number, const QString& codec = {})
{
    const auto found = std::ranges::find_if(file.tracks(), [&](const MkvTrack& track) {
        return track.info.number == number && (codec.isEmpty() || track.info.codec == codec);
    });
    return found == file.tracks().end() ? nullptr : &*found;
}

// A WebM WebVTT block holds the cue's identifier and its settings, a line each, before its text.
QByteArrayView webmCueText(QByteArrayView payload)
{
    // In "1\nalign:start\nHello" the first line ends at 1 and the second 11 characters into the
    // rest, so the text starts at 1 + 1 + 11 + 1 = 14. A payload with fewer than two line ends is
    // taken whole.
    const qsizetype identifierEnd = payload.indexOf('\n');
    const qsizetype settingsEnd =
        identifierEnd < 0 ? -1 : payload.sliced(identifierEnd + 1).indexOf('\n');
    return settingsEnd < 0 ? payload : payload.sliced(identifierEnd + 1 + settingsEnd + 1);
}

}  // namespace

Result<std::vector<EmbeddedSubtitleInfo>>
MkvSubtitleExtractor::listSubtitleTracks(ContainerByteSource& source) const
{
    const MkvFile file(source);
    if (const auto failure = file.readFailure("MKV 字幕轨列表读取失败"))
        return Err(*failure);
    std::vector<EmbeddedSubtitleInfo> subtitles;
    for (const MkvTrack& track : file.tracks()) {
        // The prefix lets in bitmap subtitles too, which are listed although extract refuses them.
        if (track.info.codec.startsWith(u"S_") || track.info.isText())
            subtitles.push_back(track.info);
    }
    return subtitles;
}

Result<std::optional<ExtractedEmbeddedSubtitle>>
MkvSubtitleExtractor::extract(ContainerByteSource& source, int number, const CancelCheck& cancelled,
                              const QString& trackId) const
{
    MkvFile file(source);
    if (const auto failure = file.readFailure(kExtractionFailed))
        return Err(*failure);
    // A file that is not Matroska is no error here but an empty answer, whereas readTrackBlocks
    // fails on it.
    if (!file.isRecognised())
        return std::nullopt;
    const MkvTrack* track = findTrack(file, number);
    if (!track)
        return Err(ParseFailure("容器里没有字幕轨 #" + QString::number(number)));
    if (!track->info.isText()) {
        return Err(ParseFailure("字幕轨 #" + QString::number(number) + " 是 " + track->info.codec
                                + "，位图字幕需要走 OCR"));
    }

    // WebM's own WebVTT tracks, which ffmpeg writes into Matroska files too.
    const bool webm = track->info.codec.startsWith(u"D_WEBVTT/");
    TrackRebuilder rebuilder;
    // The cancel check doubles as a brake: a track that has grown too large ends the walk just as
    // cancelling does.
    const bool complete = file.readBlocks(
        *track, [&] { return rebuilder.isOverfull() || isCancelled(cancelled); },
        [&](const EmbeddedSubtitleBlock& block) {
            rebuilder.add(block.timestamp, webm ? webmCueText(block.payload) : block.payload,
                          block.duration);
        });
    // Must come before the test of complete, or a track that is too large would be reported as
    // cancelled.
    if (rebuilder.isOverfull())
        return Err(ParseFailure(kExtractionFailed, "the track is too large"));
    if (!complete)
        return Err(extractionCancelled());
    // Without this, cues gathered before a read failure would pass for the whole track.
    if (const auto failure = file.readFailure(kExtractionFailed))
        return Err(*failure);
    return std::move(rebuilder).finish(track->info, trackId, TrackRebuilder::kUsualLastDuration,
                                       QString::fromUtf8(track->codecPrivate));
}

Result<> MkvSubtitleExtractor::readTrackBlocks(ContainerByteSource& source,
                                               const CancelCheck& cancelled,
                                               const MkvFile::BlockHandler& onBlock,
                                               const EmbeddedSubtitleInfo& info) const
{
    MkvFile file(source);
    if (const auto failure = file.readFailure(kReadingFailed))
        return Err(*failure);
    if (!file.isRecognised())
        return Err(ParseFailure("MKV 结构无法识别"));
    // A track with the right number but another codec counts as not found.
    const MkvTrack* track = findTrack(file, info.number, info.codec);
    if (!track)
        return Err(ParseFailure("MKV 里找不到字幕轨 #" + QString::number(info.number)));
    // When this or the check below fails, onBlock has already had the blocks that came before.
    if (!file.readBlocks(*track, cancelled, onBlock))
        return Err(extractionCancelled());
    if (const auto failure = file.readFailure(kReadingFailed))
        return Err(*failure);
    return Ok();
}

}  // namespace vl
