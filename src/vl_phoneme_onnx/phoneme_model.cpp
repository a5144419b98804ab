/*
 * Turns a recording into log-probabilities: the samples are normalized and run through the
 * session, and each frame of raw output goes through a log-softmax. One mutex covers loading,
 * running and the cache, so callers on several threads take turns. When the same samples come
 * twice in a row, the second answer comes from the cache.
 */
#include "vl_phoneme_onnx/phoneme_model.h"

#include "vl_speech_assessment/assessment_models.h"
#include "vl_speech_assessment/statistics.h"

namespace vl {
namespace {

constexpr int kClasses = PhonemeLogits::kClasses;

// To a mean of 0 and a variance of 1, as in the model's training.
std::vector<float> normalizeWaveform(const VoiceSamples& samples)
{
    std::vector<double> scaled(samples.size());
    std::ranges::transform(samples, scaled.begin(), scaledSample);
    const double centre = mean(scaled);
    // The small term keeps the divisor above 0 for silence: with a deviation of 0 it is about
    // 0.000316.
    const double divisor = std::sqrt(std::pow(standardDeviation(scaled), 2) + 1e-7);
    std::vector<float> normalized(samples.size());
    std::ranges::transform(scaled, normalized.begin(),
                           [&](double value) { return float((value - centre) / divisor); });
    return normalized;
}

void applyLogSoftmax(std::span<float> frame)
{
    // Subtracting the largest value keeps each exponent at or below 0, where exp cannot overflow.
    // {1000, 1000} gives a sum of 2, a shift of about 1000.693 and -0.693 for both.
    double largest = -HUGE_VAL;
    for (const float value : frame)
        largest = std::fmax(largest, value);
    double sum = 0;
    for (const float value : frame)
        sum += std::exp(value - largest);
    const double shift = largest + std::log(sum);
    for (float& value : frame)
        value = float(value - shift);
}

Result<std::vector<float>> posteriorOf(OrtRawOutput output)
{
    if (output.shape.size() < 3 || output.shape[2] != kClasses) {
        QStringList shape;
        for (const std::int64_t size : output.shape)
            shape << QString::number(size);
        return Err(AssessmentFailure(QString("音素输出形状异常：[%1]，期望最后一维 %2")
                                         .arg(shape.join(", "))
                                         .arg(kClasses)));
    }
    output.values.resize(output.shape[1] * kClasses);
    for (size_t at = 0; at < output.values.size(); at += kClasses)
        applyLogSoftmax(std::span(output.values).subspan(at, kClasses));
    return std::move(output.values);
}

}  // namespace

void PhonemeModel::warmUp()
{
    const std::scoped_lock lock(mutex_);
    session();
}

Result<std::vector<float>> PhonemeModel::posteriorFor(const VoiceSamples& samples)
{
    const std::scoped_lock lock(mutex_);
    if (!cachedPosterior_.empty() && samples == cachedSamples_)
        return cachedPosterior_;
    if (!session())
        return Err(session().error());
    auto posterior = session()->run(normalizeWaveform(samples)).and_then(posteriorOf);
    // A failed run leaves the previous entry alone, and the same recording is tried again next
    // time.
    if (posterior) {
        cachedSamples_ = samples;
        cachedPosterior_ = *posterior;
    }
    return posterior;
}

// The caller must hold mutex_. The runtime object ends with this call, but the session keeps its
// own shares of the function table and the environment.
const Result<OrtModelSession>& PhonemeModel::session()
{
    if (!session_) {
        session_ =
            OrtRuntime::open(resources_.runtimePath()).and_then([&](const OrtRuntime& runtime) {
                return runtime.createSession(resources_.modelPath());
            });
    }
    return *session_;
}

}  // namespace vl
