#pragma once

#include "vl_async/future.h"
#include "vl_speech_assessment/assessment_models.h"
#include "vl_speech_assessment/language_pack.h"

namespace vl {

class PhonemeLogitsSource {
public:
    virtual ~PhonemeLogitsSource() = default;

    // Absent for a request that is not English.
    virtual Task<std::optional<Result<PhonemeLogits>>> logitsFor(AssessmentRequest request) = 0;
};

// Scores a recording by its signal, and by its phonemes too when there is a model.
class SignalAssessmentProvider {
public:
    // `logitsSource` may be null.
    SignalAssessmentProvider(AssessmentLanguagePack pack,
                             std::shared_ptr<PhonemeLogitsSource> logitsSource)
        : pack_(std::move(pack)), logitsSource_(std::move(logitsSource))
    {}

    // Fails for a recording without a voice. A model that fails only costs the accuracy.
    Task<Result<AssessmentResult>> assess(AssessmentRequest request) const;

private:
    AssessmentLanguagePack pack_;
    std::shared_ptr<PhonemeLogitsSource> logitsSource_;
};

}  // namespace vl
