/*
 * Finds how loaded cues must be timed by two means in turn: comparison with stored tracks that
 * came out of the medium, then the speech heard in its audio. The second is reached only when the
 * first is passed over or gives nothing. The comparing runs on workers over copies of the cues,
 * and nothing is written back.
 */
#include "vantrel_player/library/subtitle_alignment_service.h"

#include "vantrel_player/library/media_library.h"
#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_media/audio/speech_activity_probe.h"

namespace vl {
namespace {

bool comesFromMedium(const SubtitleTrack& track)
{
    return track.kind == SubtitleTrackKind::Embedded || track.kind == SubtitleTrackKind::Ocr;
}

// Fails only when no window has anything to tell.
Task<Result<std::vector<SpeechWindow>>> listenTo(QString source, Duration length)
{
    const auto starts = speechWindowStarts(length, MpvSpeechActivityProbe::kDefaultWindow);
    std::vector<Task<Result<SpeechActivity>>> probes;
    probes.reserve(starts.size());
    for (const Duration start : starts)
        probes.push_back(MpvSpeechActivityProbe::analyzeWindow(source, start));
    // Answers are paired with their windows by position, heard[i] with starts[i], so failed ones
    // may be skipped only after this point.
    const auto heard = co_await whenAll(std::move(probes));

    std::vector<SpeechWindow> windows;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (heard[i])
            windows.push_back({starts[i], *heard[i]});
    }
    // If two of three windows fail, the third goes on alone; if all three fail, the first one's
    // error is told.
    if (windows.empty())
        co_return Err(heard.front().error());
    co_return windows;
}

}  // namespace

Task<Result<SubtitleAlignment>>
SubtitleAlignmentService::align(OpenedMedia media, std::vector<Cue> cues, SubtitleTrack track)
{
    if (media.isSample)
        co_return Err(PlaybackFailure("内置示例不需要自动对齐"));
    // An empty list must not get past here, for bySpeech may take the end of the last cue.
    if (std::ssize(cues) < kFewestCuesToAlign)
        co_return Err(inconclusiveAlignment("字幕条数太少，判断不出时间差"));
    // The medium's own tracks share their errors, so they prove nothing about each other.
    if (!comesFromMedium(track)) {
        if (const auto alignment = co_await byReferenceTrack(cues, track))
            co_return *alignment;
    }
    co_return co_await bySpeech(std::move(media), std::move(cues));
}

Task<std::optional<SubtitleAlignment>>
SubtitleAlignmentService::byReferenceTrack(std::vector<Cue> cues, SubtitleTrack track)
{
    TrackStore& tracks = library_.tracks();
    for (const SubtitleTrack& other : co_await tracks.tracksOf(track.mediaRefId)) {
        if (!comesFromMedium(other))
            continue;
        const auto reference = co_await tracks.cachedSubtitle(other.mediaRefId, other.id);
        if (!reference)
            continue;
        // The first reference that yields an alignment ends the search; one that yields none leads
        // to the next.
        const auto alignment = co_await runOnWorker(
            [cues, reference] { return alignToTrack(cues, reference->track, reference->cues); });
        if (alignment)
            co_return *alignment;
    }
    co_return std::nullopt;
}

Task<Result<SubtitleAlignment>> SubtitleAlignmentService::bySpeech(OpenedMedia media,
                                                                   std::vector<Cue> cues)
{
    const QString source = media.externalAudioUri.value_or(library_.analysisPath(media));
    if (isSegmentedManifest(source))
        co_return Err(inconclusiveAlignment("分片流读不出整段音轨，可手动微调偏移"));
    // Without a known duration, the end of the last cue stands for the length: cues ending at
    // 42:10 have 42:10 of audio sampled.
    const auto speech = co_await listenTo(source, media.ref.duration.value_or(cues.back().end));
    if (!speech)
        co_return Err(speech.error());
    co_return co_await runOnWorker([cues, speech] { return alignToSpeech(cues, *speech); });
}

}  // namespace vl
