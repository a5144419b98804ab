#pragma once

#include "vantrel_player/player/study/shadowing/shadowing_attempt.h"

class QWidget;

namespace vl {

class ShadowingHost;

// What was heard of the line, word by word. Null when there is nothing to say.
QWidget* shadowingResultView(const ShadowingAttempt& attempt, const ShadowingHost& host);

// The scores and what to practise, or that they are still being made.
QWidget* professionalAssessmentView(const std::optional<Result<AssessmentResult>>& assessment);

}  // namespace vl
