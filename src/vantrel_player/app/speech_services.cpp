#include "vantrel_player/app/speech_services.h"

#include "vl_async/worker.h"
#include "vl_core/log.h"
#include "vl_platform/folders.h"

namespace vl {

SignalAssessmentProvider SpeechModels::makeAssessor() const
{
    if (!phonemeSource)
        return {AssessmentLanguagePack::signalOnly(), nullptr};
    const PhonemeModelManifest& manifest = phonemeSource->manifest();
    return {AssessmentLanguagePack::gop(manifest.modelSha256, manifest.vocabSha256), phonemeSource};
}

Future<SpeechModels> SpeechServices::models()
{
    if (!models_)
        models_ = scope_.start(findModels());
    return *models_;
}

Task<SpeechModels> SpeechServices::findModels()
{
    const auto locating = runOnWorker(
        [folder = modelsDirectory_, bundle = assetPath("assets/asr"), program = programFolder()] {
            std::ignore = installBundledAsrModel(bundle, folder);  // a model may lie elsewhere
            return locateAsrModel(program, folder);
        });
    const auto phonemes = co_await createOnnxPhonemeSource({modelsDirectory_});
    if (!phonemes)
        debugLog("[speech] " + phonemes.error().toString());
    co_return SpeechModels{co_await locating, phonemes.value_or(nullptr)};
}

}  // namespace vl
