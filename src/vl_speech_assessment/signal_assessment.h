#pragma once

#include "vl_speech_assessment/assessment_models.h"
#include "vl_speech_assessment/language_pack.h"
#include "vl_speech_assessment/pcm_signal.h"

namespace vl {

// Completeness, fluency and prosody, with their notes and tips. `gopNote` is why the phoneme model
// failed this time, if it did.
AssessmentResult assessSignalOnly(const AssessmentRequest& request,
                                  const std::optional<QString>& gopNote,
                                  const SignalFeatures& features,
                                  const AssessmentLanguagePack& pack, bool modelAvailable);

}  // namespace vl
