/*
 * Works out the offset and scale that fit a subtitle to its medium and hands them to the
 * calibrator. Both public calls start a coroutine in scope_; the one for a choice first goes
 * through makeCurrent, then shares alignCurrent with the other. The outcome is counted and logged
 * before anything is calibrated. A failed switch or alignment is shown and returned, while a
 * missing subtitle goes back to the caller without an error shown here.
 */
#include "vantrel_player/session/subtitles/subtitle_aligner.h"

#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/library/subtitle_alignment_service.h"
#include "vantrel_player/session/session_core.h"
#include "vantrel_player/session/subtitles/cue_timeline.h"
#include "vantrel_player/session/subtitles/subtitle_calibrator.h"
#include "vantrel_player/session/subtitles/subtitle_switcher.h"
#include "vl_core/log.h"

#include <QElapsedTimer>

namespace vl {
namespace {

const QString kStage = "align_run";

// The offset is described as a magnitude, so -1 can't be a real one and marks a failed run.
Json describeRun(const Result<SubtitleAlignment>& aligned)
{
    return {{"align.result", aligned ? "ok" : "failure"},
            {"align.offset_ms", aligned ? wholeMilliseconds(abs(aligned->offset)) : -1}};
}

void reportRun(const Result<SubtitleAlignment>& aligned)
{
    if (aligned) {
        const bool byTrack = aligned->method == SubtitleAlignmentMethod::ReferenceTrack;
        countStage(kStage, {{"align.method", byTrack ? "referenceTrack" : "speechActivity"}},
                   StageResult::Ok);
        recordValue("align.offset_ms", double(wholeMilliseconds(abs(aligned->offset))));
    } else if (aligned.error().inconclusive) {
        // An inconclusive run is counted as a failed stage but isn't passed to reportFailure.
        countStage(kStage, {{"align.inconclusive", true}}, StageResult::Failure);
    } else {
        reportFailure(aligned.error(), kStage);
    }
}

void logRun(const Result<SubtitleAlignment>& aligned, const QElapsedTimer& timer)
{
    const QString elapsed = QString::number(timer.elapsed()) + " ms";
    debugLog(aligned ? "[subtitle/align] 完成（" + elapsed + "）："
                           + formatOffsetSeconds(aligned->offset) + " / "
                           + QString::number(aligned->scale)
                     : "[subtitle/align] 失败（" + elapsed + "）：" + aligned.error().message);
}

}  // namespace

SubtitleAligner::SubtitleAligner(SessionCore& core, const CueTimeline& timeline,
                                 SubtitleSwitcher& switcher, SubtitleCalibrator& calibrator,
                                 SubtitleAlignmentService& service)
    : core_(core),
      timeline_(timeline),
      switcher_(switcher),
      calibrator_(calibrator),
      service_(service)
{}

Future<Result<SubtitleAlignment>> SubtitleAligner::autoAlignCurrentSubtitle()
{
    return scope_.start(alignCurrent());
}

Future<Result<SubtitleAlignment>> SubtitleAligner::autoAlignSubtitleChoice(SubtitleChoice choice)
{
    return scope_.start(alignChoice(std::move(choice)));
}

Task<Result<SubtitleAlignment>> SubtitleAligner::alignCurrent()
{
    if (!timeline_.track() || !timeline_.hasSubtitle())
        co_return Err(AlignmentFailure("先加载一条字幕"));
    // A copy, since another track may become current while the alignment is awaited. The result
    // has to go to the track whose cues were measured.
    const SubtitleTrack track = *timeline_.track();
    debugLog(QString("[subtitle/align] 开始：%1 条字幕").arg(timeline_.cues().size()));
    QElapsedTimer timer;
    timer.start();
    const auto aligned =
        co_await traceStage(kStage, service_.align(core_.media(), timeline_.cues(), track),
                            Json::object(), describeRun);
    reportRun(aligned);
    logRun(aligned, timer);
    if (!aligned)
        co_return announced(aligned.error());

    const QString message = "自动对齐 " + signOf(aligned->offset)
                            + formatNoticeTime(aligned->offset) + " · "
                            + describeMethod(aligned->method);
    // The calibrator answers nothing only when the track was no longer current and storing it
    // failed. For the current track it answers the offset even then, and the alignment counts as
    // done.
    if (!co_await calibrator_.setSubtitleCalibration(track.id, aligned->offset, aligned->scale,
                                                     message))
        co_return Err(StorageFailure("校准值没能保存"));
    co_return aligned;
}

Task<Result<SubtitleAlignment>> SubtitleAligner::alignChoice(SubtitleChoice choice)
{
    if (const auto current = co_await makeCurrent(std::move(choice)); !current)
        co_return announced(current.error());
    co_return co_await alignCurrent();
}

Task<Result<>> SubtitleAligner::makeCurrent(SubtitleChoice choice)
{
    if (choice.bitmapTrack)
        co_return Err(AlignmentFailure("位图字幕要先识别成文字才能自动对齐"));
    if (switcher_.switchingSubtitle())
        co_return Err(AlignmentFailure("正在切换字幕，请稍后再对齐"));
    const auto before = currentTrackId();
    // Already current, so no switch is needed; whether it has cues is checked by alignCurrent.
    if (choice.storedTrack && choice.storedTrack->id == before)
        co_return Ok();
    co_await switcher_.selectSubtitleChoice(choice);
    const auto after = currentTrackId();
    if (!after || !timeline_.hasSubtitle())
        co_return Err(AlignmentFailure("这条字幕没能加载出来，请先手动选中"));
    // A stored choice must be the current track by now. One that isn't stored yet is judged by the
    // change alone: with A current before, A again means that the switch failed, while B passes.
    if (choice.storedTrack ? after != choice.storedTrack->id : after == before)
        co_return Err(AlignmentFailure("没能切换到这条字幕，请先手动选中再对齐"));
    co_return Ok();
}

std::optional<QString> SubtitleAligner::currentTrackId() const
{
    return timeline_.track() ? std::optional(timeline_.track()->id) : std::nullopt;
}

// Hands the failure back wrapped, so that a caller can show and return it in one statement.
tl::unexpected<Failure> SubtitleAligner::announced(const Failure& failure)
{
    core_.showError("自动对齐失败：" + failure.message);
    return Err(failure);
}

QString describeMethod(SubtitleAlignmentMethod method)
{
    return method == SubtitleAlignmentMethod::ReferenceTrack ? "按已有字幕" : "按音轨";
}

}  // namespace vl
