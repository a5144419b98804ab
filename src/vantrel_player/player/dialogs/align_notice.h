#pragma once

#include "vantrel_player/player/dialogs/choice_option.h"
#include "vl_async/future.h"
#include "vl_subtitle_online/alignment/cue_alignment.h"

namespace vl {

// What the screens say about an automatic alignment.

inline const QString kInconclusiveAlignmentText = "字幕没改动 · 音轨判断不出时间差，可用 ± 微调";

// Gives up waiting after a minute, with a failure. The alignment itself goes on.
Task<Result<SubtitleAlignment>> awaitAlignment(Future<Result<SubtitleAlignment>> alignment,
                                               QString logHeading);

bool compensatesFrameRate(const SubtitleAlignment& alignment);
bool alignmentNeedsNothing(const SubtitleAlignment& alignment);

// "已对齐", or "自动对齐 −1.23s · 按音轨"
QString describeAlignment(const SubtitleAlignment& alignment);

// The short form, for a row.
AlignOutcome outcomeOf(const Result<SubtitleAlignment>& aligned);

}  // namespace vl
