#pragma once

#include "vl_asr/asr_model.h"
#include "vl_async/scope.h"
#include "vl_phoneme_onnx/phoneme_source.h"

namespace vl {

// The speech models that this installation has. Shadowing works without either.
struct SpeechModels {
    std::optional<AsrModel> asrModel;
    PhonemeModelHandle phonemeSource;  // null too when its files fail their checks

    bool hasSpeechModel() const { return asrModel.has_value(); }

    SignalAssessmentProvider makeAssessor() const;
};

// Looks for the models once in a run, when first asked, so that they cost the start nothing.
class SpeechServices {
public:
    explicit SpeechServices(QString modelsDirectory) : modelsDirectory_(std::move(modelsDirectory))
    {}

    Future<SpeechModels> models();

private:
    Task<SpeechModels> findModels();

    QString modelsDirectory_;
    std::optional<Future<SpeechModels>> models_;
    Scope scope_;
};

}  // namespace vl
