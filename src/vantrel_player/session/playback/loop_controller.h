#pragma once

#include "vantrel_player/session/playback/speech_sentences.h"

namespace vl {

class CueTimeline;

// The A-B loop, and the sentence loop that repeats the active cue's sentence and follows it.
class LoopController {
public:
    LoopController(SessionCore& core, CueTimeline& timeline, SeekDisplay& seeks, LoopState& loop,
                   SpeechSentences& speech);

    // In media time. With only a start, A is marked and nothing loops yet.
    LoopMode loopMode() const { return loop_.mode(); }
    std::optional<Duration> loopStart() const { return loop_.start(); }
    std::optional<Duration> loopEnd() const { return loop_.end(); }

    void setLoopA();
    void setLoopB();
    void toggleSentenceLoop();
    void clearLoop();

    // What the rest of the session tells it, before it seeks or after the timeline has changed.
    void leaveAbFor(Duration target);
    void followSeek(Duration target);
    void followJump(int cuePosition);
    void followActiveCue();
    void followNewTrack();
    void reapplySentenceLoop();

private:
    bool loopsCues() const { return loop_.mode() == LoopMode::Sentence && !speech_.isLooping(); }
    void reset(LoopMode mode, std::optional<Duration> start = {});
    bool loopSentenceAt(int cuePosition, std::optional<QString> notice = {});

    SessionCore& core_;
    CueTimeline& timeline_;
    SeekDisplay& seeks_;
    LoopState& loop_;
    SpeechSentences& speech_;
    std::optional<int> loopedCueIndex_;
};

}  // namespace vl
