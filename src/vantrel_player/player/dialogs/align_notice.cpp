/*
 * Waits for an automatic alignment and turns its result into the short texts and tones that the
 * dialogs show. Two thresholds, one for scale and one for offset, decide together whether it is
 * reported as a change.
 */
#include "vantrel_player/player/dialogs/align_notice.h"

#include "vantrel_player/session/subtitles/subtitle_aligner.h"
#include "vantrel_player/session/subtitles/subtitle_calibrator.h"
#include "vl_async/waiting.h"
#include "vl_core/log.h"

#include <QElapsedTimer>

namespace vl {

Task<Result<SubtitleAlignment>> awaitAlignment(Future<Result<SubtitleAlignment>> alignment,
                                               QString logHeading)
{
    QElapsedTimer timer;
    timer.start();
    // A timeout leaves the outer value empty, and value_or() turns that into an ordinary alignment
    // failure, so callers have one kind of error to handle.
    const auto aligned = (co_await waitAtMost(std::move(alignment), 60s))
                             .value_or(Err(AlignmentFailure("自动对齐超时，可手动微调偏移")));
    debugLog(logHeading + QString("（%1 ms）：").arg(timer.elapsed())
             + (aligned ? describeAlignment(*aligned) : aligned.error().toString()));
    co_return aligned;
}

bool compensatesFrameRate(const SubtitleAlignment& alignment)
{
    // A scale of 1.0004 passes for 1, while 1.001 counts as compensation.
    return std::abs(alignment.scale - 1) >= 0.0005;
}

bool alignmentNeedsNothing(const SubtitleAlignment& alignment)
{
    // An offset of -200 ms at scale 1 needs nothing, but one of exactly 250 ms is reported.
    return !compensatesFrameRate(alignment) && abs(alignment.offset) < 250ms;
}

QString describeAlignment(const SubtitleAlignment& alignment)
{
    if (alignmentNeedsNothing(alignment))
        return "已对齐";
    return "自动对齐 " + formatOffsetSeconds(alignment.offset) + " · "
           + describeMethod(alignment.method);
}

AlignOutcome outcomeOf(const Result<SubtitleAlignment>& aligned)
{
    if (aligned)
        return {describeAlignment(*aligned), AlignTone::Ok};
    // An inconclusive alignment changed nothing, so it is told quietly and not as an error.
    if (aligned.error().inconclusive)
        return {"未改动", AlignTone::Quiet};
    return {"自动对齐失败", AlignTone::Error};
}

}  // namespace vl
