#pragma once

#include "vantrel_player/session/session_core.h"

namespace vl {

enum class LoopMode { None, Sentence, Ab };

// The kind of loop and its two points, in media time. It is the one writer of the engine's loop.
class LoopState {
public:
    explicit LoopState(SessionCore& core) : core_(core) {}

    LoopMode mode() const { return mode_; }
    std::optional<Duration> start() const { return start_; }
    std::optional<Duration> end() const { return end_; }

    // A mode in which nothing loops yet, with point A marked or not.
    void enter(LoopMode mode, std::optional<Duration> start = {});

    // Loops the range, and posts `notice` once the engine has taken it.
    void loop(LoopMode mode, LoopRange range, std::optional<QString> notice = {});

    // The same for a sentence, which gets a moment to ring out. One that lies wholly outside the
    // medium changes nothing, and the answer is false.
    bool loopSentence(LoopRange sentence, std::optional<QString> notice = {});

private:
    Task<> announce(Future<Result<>> request, std::optional<QString> notice);

    SessionCore& core_;
    LoopMode mode_ = LoopMode::None;
    std::optional<Duration> start_;
    std::optional<Duration> end_;
    Scope request_;
};

}  // namespace vl
