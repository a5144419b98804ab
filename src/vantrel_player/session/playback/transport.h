#pragma once

#include "vantrel_player/session/session_core.h"

namespace vl {

class CueTimeline;
class LoopController;
class ResumeLanding;
class SeekDisplay;
class SpeechSentences;

// Play, pause and every way of going somewhere. Calls take effect at once; what the engine refuses
// becomes a notice.
class Transport {
public:
    Transport(SessionCore& core, CueTimeline& timeline, SeekDisplay& seeks, LoopController& loops,
              SpeechSentences& speech, ResumeLanding& landing);

    void togglePlayback();
    Future<Result<>> pause();

    // In media time, kept inside the medium.
    void seekTo(Duration position);

    void jumpToCue(const Cue& cue, bool autoplay = true);

    // Plays the cue and pauses at its end, unless a loop is running.
    void playCueOnce(const Cue& cue);

    // Answer the cue that was jumped to. Without subtitles they step through the speech.
    std::optional<Cue> nextSentence();
    std::optional<Cue> previousSentence();

    void onState();

private:
    std::optional<Cue> step(bool forward);
    void seek(Duration target);
    Task<> followSeek(Future<Result<>> seeking);

    SessionCore& core_;
    CueTimeline& timeline_;
    SeekDisplay& seeks_;
    LoopController& loops_;
    SpeechSentences& speech_;
    ResumeLanding& landing_;
    std::optional<Duration> stopAt_;  // the end of the cue that is played once
    Scope seeking_;
};

}  // namespace vl
