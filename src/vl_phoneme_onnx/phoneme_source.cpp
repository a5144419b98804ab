/*
 * Joins the lexicon and the model to answer a request: the reference text becomes phoneme ids, the
 * recording becomes log-probabilities on a worker, and both go into one PhonemeLogits. logitsFor
 * returns that as it is, while verdictsFor decodes it and builds verdicts for the words.
 * createOnnxPhonemeSource checks the files and parses the lexicon before it makes a source.
 */
#include "vl_phoneme_onnx/phoneme_source.h"

#include "vl_async/worker.h"
#include "vl_phoneme_onnx/phoneme_model.h"
#include "vl_speech_assessment/assessment_locale.h"
#include "vl_speech_assessment/reference_normalizer.h"

namespace vl {

OnnxPhonemeLogitsSource::OnnxPhonemeLogitsSource(const ModelResourceSet& resources,
                                                 PhonemeModelManifest manifest,
                                                 PhonemeLexicon lexicon)
    : manifest_(std::move(manifest)),
      lexicon_(std::move(lexicon)),
      model_(std::make_shared<PhonemeModel>(resources))
{}

void OnnxPhonemeLogitsSource::warmUp()
{
    // The worker holds its own share of the model, so the source may go away while loading is
    // under way.
    runOnWorker([model = model_] { model->warmUp(); });
}

Task<std::optional<Result<PhonemeLogits>>>
OnnxPhonemeLogitsSource::logitsFor(AssessmentRequest request)
{
    if (!supportsEnglishPhonemes(request.localeHint, request.referenceText))
        co_return std::nullopt;
    const LexiconLookup reference =
        lexicon_.lookup(normalizeReference(request.referenceText), PhonemeLexicon::WeakForms::Skip);
    // The reference is empty when, for example, its words are all weak forms or missing from the
    // lexicon. This is found before the model runs.
    if (reference.isEmpty())
        co_return Err(AssessmentFailure("参考文本没有可评分的音素"));
    co_return co_await listen(std::move(request.samples), reference);
}

Task<std::optional<Result<PhonemeVerdicts>>>
OnnxPhonemeLogitsSource::verdictsFor(AssessmentRequest request)
{
    if (!supportsEnglishPhonemes(request.localeHint, request.referenceText))
        co_return std::nullopt;
    const QStringList words = normalizeReference(request.referenceText);
    const LexiconLookup reference = lexicon_.lookup(words, PhonemeLexicon::WeakForms::Keep);
    if (reference.isEmpty())
        co_return Err(AssessmentFailure("参考文本没有可核对的音素"));
    const auto logits = co_await listen(std::move(request.samples), reference);
    if (!logits)
        co_return Err(logits.error());
    co_return buildPhonemeVerdicts(reference, greedyPhoneDecode(*logits), logits->symbols, words);
}

Task<Result<PhonemeLogits>> OnnxPhonemeLogitsSource::listen(VoiceSamples samples,
                                                            LexiconLookup reference)
{
    // After the wait lexicon_ is read through this, so the source has to exist until the task
    // ends.
    auto posterior = co_await runOnWorker(
        [model = model_, samples = std::move(samples)] { return model->posteriorFor(samples); });
    if (!posterior)
        co_return Err(posterior.error());
    co_return PhonemeLogits{std::move(*posterior), std::move(reference), lexicon_.tokenSymbols()};
}

Future<Result<PhonemeModelHandle>> createOnnxPhonemeSource(ModelResourceSet resources)
{
    return runOnWorker([resources = std::move(resources)]() -> Result<PhonemeModelHandle> {
        // A null handle counts as success: an incomplete folder is no error, but a complete one
        // that fails the check below is.
        if (!resources.isComplete())
            return nullptr;
        const auto files = checkModelFiles(resources);
        if (!files)
            return Err(files.error());
        auto lexicon = PhonemeLexicon::parse(files->lexicon, files->vocabulary);
        if (!lexicon)
            return Err(AssessmentFailure("音素资源校验失败", lexicon.error().message));
        return std::make_shared<OnnxPhonemeLogitsSource>(resources, files->manifest,
                                                         std::move(*lexicon));
    });
}

}  // namespace vl
