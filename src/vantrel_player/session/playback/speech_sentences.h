#pragma once

#include "vantrel_player/session/playback/audio_sentence_loop.h"
#include "vantrel_player/session/playback/loop_state.h"

namespace vl {

class MediaLibrary;
class SeekDisplay;

// The sentence loop and the sentence steps of a medium without subtitles.
class SpeechSentences {
public:
    SpeechSentences(SessionCore& core, SeekDisplay& seeks, LoopState& loop,
                    const MediaLibrary& library, AudioSentenceLoop::Analyzer analyze);

    // Whether the sentence loop runs on speech, or is waiting for its analysis.
    bool isLooping() const { return looping_; }

    // Loops the sentence at the position, or says why that cannot be done.
    void startLoop();

    // Leaves the loop's points to the caller.
    void stopLoop();

    void moveLoopTo(Duration target);
    void step(bool forward);

private:
    AudioSentenceLoop& sentences();
    Task<> prepare(Duration position, bool seekToStart);
    Task<Result<std::optional<SentenceSegment>>> neighbourOf(Duration position, bool forward);
    Task<> runStep(bool forward);

    SessionCore& core_;
    SeekDisplay& seeks_;
    LoopState& loop_;
    const MediaLibrary& library_;
    AudioSentenceLoop::Analyzer analyze_;
    std::optional<AudioSentenceLoop> sentences_;
    bool looping_ = false;
    Scope preparing_;
    Scope stepping_;
};

}  // namespace vl
