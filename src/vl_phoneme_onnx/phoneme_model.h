#pragma once

#include "vl_core/voice_samples.h"
#include "vl_phoneme_onnx/model_manifest.h"
#include "vl_phoneme_onnx/ort_runtime.h"

#include <mutex>

namespace vl {

// Runs the model, which is loaded when first needed. One that fails to load stays failed. Calls
// block, from any thread.
class PhonemeModel {
public:
    explicit PhonemeModel(ModelResourceSet resources) : resources_(std::move(resources)) {}

    void warmUp();

    // The log-probability of every class in every frame. The last recording's is remembered.
    Result<std::vector<float>> posteriorFor(const VoiceSamples& samples);

private:
    const Result<OrtModelSession>& session();

    const ModelResourceSet resources_;
    std::mutex mutex_;
    std::optional<Result<OrtModelSession>> session_;
    VoiceSamples cachedSamples_;
    std::vector<float> cachedPosterior_;
};

}  // namespace vl
