#pragma once

#include "vantrel_player/session/subtitles/subtitle_choice.h"
#include "vl_async/scope.h"
#include "vl_subtitle_online/alignment/cue_alignment.h"

namespace vl {

class CueTimeline;
class SessionCore;
class SubtitleAlignmentService;
class SubtitleCalibrator;
class SubtitleSwitcher;

// Aligns subtitles automatically. An alignment runs to its end whether or not anybody waits, posts
// its notice, and calibrates the track that it was started for, current by then or not.
class SubtitleAligner {
public:
    SubtitleAligner(SessionCore& core, const CueTimeline& timeline, SubtitleSwitcher& switcher,
                    SubtitleCalibrator& calibrator, SubtitleAlignmentService& service);

    Future<Result<SubtitleAlignment>> autoAlignCurrentSubtitle();

    // Makes `choice` the current track first.
    Future<Result<SubtitleAlignment>> autoAlignSubtitleChoice(SubtitleChoice choice);

private:
    Task<Result<SubtitleAlignment>> alignCurrent();
    Task<Result<SubtitleAlignment>> alignChoice(SubtitleChoice choice);
    Task<Result<>> makeCurrent(SubtitleChoice choice);
    std::optional<QString> currentTrackId() const;
    tl::unexpected<Failure> announced(const Failure& failure);

    SessionCore& core_;
    const CueTimeline& timeline_;
    SubtitleSwitcher& switcher_;
    SubtitleCalibrator& calibrator_;
    SubtitleAlignmentService& service_;
    Scope scope_;
};

// "按音轨" or "按已有字幕"
QString describeMethod(SubtitleAlignmentMethod method);

}  // namespace vl
