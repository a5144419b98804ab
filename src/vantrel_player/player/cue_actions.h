#pragma once

#include "vl_core/entities/cue.h"
#include "vl_core/entities/token.h"

#include <functional>
#include <vector>

namespace vl {

// What the learner can do with a cue, on the stage and in the transcript.
struct CueActions {
    std::function<void(const Cue&, const Token&)> onWord;
    std::function<void(const Cue&, const std::vector<Token>&)> onPhrase;
    std::function<void(const Cue&, bool autoplay)> onJump;
    std::function<void(const Cue&)> onCollect;
    std::function<void()> onOpenVocabulary;
};

}  // namespace vl
