#pragma once

#include "vl_core/entities/cue.h"
#include "vl_core/entities/subtitle_track.h"
#include "vl_core/result.h"
#include "vl_core/speech_activity.h"

#include <span>

namespace vl {

enum class SubtitleAlignmentMethod { SpeechActivity, ReferenceTrack };

// The calibration under which a track fits its medium, whatever calibration it had before.
struct SubtitleAlignment {
    Duration offset{};
    double scale = 1;
    double confidence = 0;  // from 0 to 1: how far this fit stands out from the next best
    SubtitleAlignmentMethod method = SubtitleAlignmentMethod::SpeechActivity;
    int matchedAnchors = 0;  // cues that begin where the evidence does
};

// Where people speak in one stretch of a medium.
struct SpeechWindow {
    Duration start{};
    SpeechActivity activity;
};

// Fewer cues than this fit anywhere.
constexpr int kFewestCuesToAlign = 10;

// Where to listen in a medium: a few windows, far apart so that a wrong frame rate shows.
std::vector<Duration> speechWindowStarts(Duration mediumLength, Duration windowLength);

// These find a shift of up to two minutes, and the stretch between any two of 23.976, 24 and 25
// frames a second. Weak evidence is an inconclusive AlignmentFailure. They block.
Result<SubtitleAlignment> alignToSpeech(std::span<const Cue> cues,
                                        std::span<const SpeechWindow> speech);
Result<SubtitleAlignment> alignToTrack(std::span<const Cue> cues, const SubtitleTrack& reference,
                                       std::span<const Cue> referenceCues);

}  // namespace vl
