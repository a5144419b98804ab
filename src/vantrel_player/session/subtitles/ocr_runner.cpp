/*
 * Runs one recognition job at a time, from a bitmap track or from the picture, and stores the
 * result as a track. `runOcr` sets `job_` and spawns the work, which recognises, saves and then
 * presents; success, failure and cancelling each clear `job_` once they have counted or reported
 * the run. A question about the picture's language may leave a decoded film behind, which the next
 * run takes over if it is of the same media.
 */
#include "vantrel_player/session/subtitles/ocr_runner.h"

#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/library/media_library.h"
#include "vl_async/waiting.h"
#include "vl_ocr/cue_recognition.h"

namespace vl {

OcrRunner::OcrRunner(SessionCore& core, const CueTimeline& timeline, SessionEdits& edits,
                     MediaLibrary& library, const OcrSubtitleService& service, Apply apply)
    : core_(core),
      timeline_(timeline),
      edits_(edits),
      library_(library),
      service_(service),
      apply_(std::move(apply))
{}

// Answers the first reason that applies. The duration comes last, as it is the one that passes by
// itself once the engine has told it.
std::optional<QString> OcrRunner::ocrUnavailableReason() const
{
    if (core_.media().isSample)
        return "内置示例不需要 OCR";
    if (core_.media().ref.isOnline())
        return "在线视频要先把文件存到本地才能逐帧识别画面里的字幕";
    if (core_.state().duration <= 0s)
        return "正在读取视频时长";
    return std::nullopt;
}

Future<std::vector<EmbeddedSubtitleInfo>> OcrRunner::listPgsTracks()
{
    using Tracks = std::vector<EmbeddedSubtitleInfo>;
    return questions_.start([container = library_.containerOf(core_.media())]() -> Task<Tracks> {
        co_return (co_await container.listBitmapTracks()).value_or(Tracks());
    });
}

Future<OcrLanguagePlan> OcrRunner::previewLanguage(const OcrSource& source)
{
    // Each question starts by dropping the film of the one before, even when it asks about a
    // bitmap track, so at most one film is held.
    forgetDecodedFilm();
    return questions_.start(source ? service_.resolvePgsLanguage(media(), *source)
                                   : previewFrameLanguage(media()));
}

// Where key frames lie far apart, sampling the band at the question's times by seeking decodes
// most of the film, and the reading would then decode it all again: the question begins the
// reading's decoding and takes its samples from it.
Task<OcrLanguagePlan> OcrRunner::previewFrameLanguage(OcrMedia media)
{
    // Compared after the wait: if the count was 2 here and leaving the dialog made it 3, the film
    // is not held, though this question is still answered from its frames.
    const int forgotten = filmsForgotten_;
    std::shared_ptr<FilmDecodedAhead> frames = co_await decodeFilmAhead(media.path, media.duration);
    // Not where it was dropped meanwhile, as when the viewer left the dialog.
    if (frames && forgotten == filmsForgotten_)
        decodedFilm_ = std::make_unique<DecodedFilm>(media, frames);
    // `media` is moved only now, since the held film needed its own copy of it.
    co_return co_await service_.resolveHardSubtitleLanguage(std::move(media), std::move(frames));
}

void OcrRunner::forgetDecodedFilm()
{
    decodedFilm_.reset();
    ++filmsForgotten_;
}

std::shared_ptr<FilmDecodedAhead> OcrRunner::takeDecodedFilm(const OcrMedia& media)
{
    // Taken out before the comparison, so a film that does not match is released as well and a
    // second call finds nothing.
    const std::unique_ptr<DecodedFilm> held = std::move(decodedFilm_);
    if (!held || held->media.path != media.path || held->media.duration != media.duration)
        return nullptr;
    return held->frames;
}

void OcrRunner::runOcr(OcrSource source, OcrOptions options)
{
    // Comes before the film is taken, so that a call during a job does not drop one.
    if (job_)
        return;
    // A bitmap track is read from its pictures, not from the film's.
    std::shared_ptr<FilmDecodedAhead> decoded = takeDecodedFilm(media());
    if (source)
        decoded.reset();
    if (core_.state().duration <= 0s)
        return core_.showFailure(OcrFailure("视频时长未知，无法识别字幕"));
    // Must be set before the next two lines: `showProgress` and `run` use `job_` without checking
    // it.
    job_ = Job{.trackNumber = source ? std::optional(source->number) : std::nullopt};
    showProgress({.stage = OcrJobStage::Preparing});
    running_.spawn(run(std::move(source), std::move(options), std::move(decoded)));
}

// Cancelling works once for each job, and only before its saving starts. The request is marked
// last in the condition, so a refused call leaves no mark.
void OcrRunner::cancelOcr()
{
    // A result that is being saved replaces the stored track whether or not anyone waits for it.
    if (!job_ || job_->progress.stage == OcrJobStage::Saving
        || std::exchange(job_->cancelRequested, true))
        return;
    core_.showNotice("正在取消 OCR…");
    // `job_` stays set until `finishCancelled` clears it, so no new run can start in between.
    running_.restart(finishCancelled());
}

std::optional<OcrJobProgress> OcrRunner::ocrProgress() const
{
    return job_ ? std::optional(job_->progress) : std::nullopt;
}

OcrMedia OcrRunner::media() const
{
    return {library_.analysisPath(core_.media()), core_.state().duration};
}

Task<> OcrRunner::run(OcrSource source, OcrOptions options,
                      std::shared_ptr<FilmDecodedAhead> decoded)
{
    const Json attributes{{"ocr.mode", job_->mode()},
                          {"ocr.duration_ms", wholeMilliseconds(core_.state().duration)},
                          {"ocr.language_count", options.languages.size()}};
    const auto describe = [](const Result<Outcome>& result) {
        return Json{{"ocr.result", result ? "ok" : "failure"},
                    {"ocr.cue_count", result ? result->subtitle.cues.size() : 0}};
    };
    auto outcome = co_await traceStage(
        "ocr_detect", recognizeAndSave(source, options, std::move(decoded)), attributes, describe);
    if (!outcome)
        co_return finishFailed(outcome.error());

    // Counted before the reset, because the mode is read from the job.
    countStage("ocr_run",
               {{"ocr.mode", job_->mode()}, {"ocr.cue_count", outcome->subtitle.cues.size()}},
               StageResult::Ok);
    // From here on no job runs, although presenting still waits for the edits and the track
    // change: `cancelOcr` does nothing now, and the screen no longer shows progress.
    job_.reset();
    co_await present(std::move(*outcome));
}

Task<Result<OcrRunner::Outcome>>
OcrRunner::recognizeAndSave(OcrSource source, OcrOptions options,
                            std::shared_ptr<FilmDecodedAhead> decoded)
{
    // For a bitmap track `decoded` is null here, as `runOcr` has dropped it.
    OcrJob job{.media = media(),
               .languages = options.languages,
               .allowLanguageFallback = options.allowLanguageFallback,
               .onProgress = std::bind_front(&OcrRunner::showProgress, this),
               .decodedAhead = std::move(decoded)};
    auto recognized = co_await (source ? service_.recognizePgsTrack(std::move(job), *source)
                                       : service_.recognizeHardSubtitle(std::move(job)));
    if (!recognized)
        co_return Err(recognized.error());

    // Closes the way to cancelling, which `cancelOcr` refuses at this stage.
    showProgress({.stage = OcrJobStage::Saving});
    auto saved = co_await library_.tracks().saveOcrSubtitle(
        core_.media(), std::move(recognized->cues), job_->trackNumber, recognized->language);
    if (!saved)
        co_return Err(saved.error());
    co_return Outcome{std::move(*saved), recognized->note};
}

Task<> OcrRunner::present(Outcome outcome)
{
    // Counted first, because the subtitle may be moved away below.
    const QString count = QString("%1 条").arg(outcome.subtitle.cues.size());
    co_await edits_.refresh();
    // Looked at after the refresh, so that a track chosen during the wait counts. Only an empty
    // timeline or an earlier OCR track is replaced; beside any other track the result is just
    // stored.
    if (!timeline_.hasSubtitle() || timeline_.track()->kind == SubtitleTrackKind::Ocr)
        co_await apply_(std::move(outcome.subtitle), "OCR 识别完成：" + count);
    // Posted after the notice of `apply_`, so the note, which repeats the count, is the one that
    // stays as the latest.
    if (outcome.note)
        core_.showNotice(*outcome.note + "；本次识别 " + count);
    core_.notify();
}

Task<> OcrRunner::finishCancelled()
{
    // Until the event loop has come round the job remains, so progress that still arrives has
    // somewhere to go.
    co_await yieldToEventLoop();
    countStage("ocr_run", {{"ocr.mode", job_->mode()}}, StageResult::Cancelled);
    job_.reset();
    core_.showNotice("OCR 识别已取消");
}

void OcrRunner::finishFailed(const Failure& failure)
{
    Json tags{{"ocr.mode", job_->mode()}};
    // The tag depends on the wording of the message: a failure that no longer contains this word
    // would be reported without it.
    if (failure.message.contains("语言包"))
        tags["ocr.lack_pack"] = "true";
    reportFailure(failure, "ocr_run", tags);
    // Cleared before the failure is shown, so that whoever reacts to the notice already finds
    // `ocrRunning` false.
    job_.reset();
    core_.showFailure(failure);
}

// Needs a job, as `job_` is not checked. Each call notifies the whole screen, not just the
// progress.
void OcrRunner::showProgress(const OcrJobProgress& progress)
{
    job_->progress = progress;
    core_.notify();
}

}  // namespace vl
