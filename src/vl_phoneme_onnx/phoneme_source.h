#pragma once

#include "vl_phoneme_onnx/model_manifest.h"
#include "vl_phoneme_onnx/phoneme_lexicon.h"
#include "vl_speech_assessment/assessment_provider.h"
#include "vl_speech_assessment/phoneme_verdicts.h"

namespace vl {

class PhonemeModel;

// The phoneme model and its lexicon. The model runs on a worker, once for each recording. A request
// that is not English has no answer.
class OnnxPhonemeLogitsSource final : public PhonemeLogitsSource {
public:
    OnnxPhonemeLogitsSource(const ModelResourceSet& resources, PhonemeModelManifest manifest,
                            PhonemeLexicon lexicon);

    const PhonemeModelManifest& manifest() const { return manifest_; }

    // Starts loading the model, which takes seconds, so that the first result need not wait for it.
    void warmUp();

    Task<std::optional<Result<PhonemeLogits>>> logitsFor(AssessmentRequest request) override;
    Task<std::optional<Result<PhonemeVerdicts>>> verdictsFor(AssessmentRequest request);

private:
    Task<Result<PhonemeLogits>> listen(VoiceSamples samples, LexiconLookup reference);

    PhonemeModelManifest manifest_;
    PhonemeLexicon lexicon_;
    std::shared_ptr<PhonemeModel> model_;
};

// Null when no model is installed.
using PhonemeModelHandle = std::shared_ptr<OnnxPhonemeLogitsSource>;

// Checks the files and reads the lexicon, on a worker. The model is not loaded yet.
Future<Result<PhonemeModelHandle>> createOnnxPhonemeSource(ModelResourceSet resources);

}  // namespace vl
