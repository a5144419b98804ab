#pragma once

#include "vl_audio/waveform_model.h"
#include "vl_core/intelligibility.h"
#include "vl_core/result.h"
#include "vl_core/time.h"
#include "vl_platform/capabilities.h"
#include "vl_speech_assessment/phoneme_verdicts.h"

namespace vl {

enum class ShadowingStage { Ready, Preparing, Recording, Analyzing, Result, Failed };

// One try at a line, from the first sample to the scores.
struct ShadowingAttempt {
    ShadowingStage stage = ShadowingStage::Ready;
    QString notice =
        LocalCapabilityResolver::limitationText(VlFeature::SpeechTranscription).value_or("");
    QString error;

    WaveformModel waveform;
    Duration elapsed{};
    double peakLevel = 0;
    std::optional<QString> recordingPath;

    bool hasSpeechModel = false;
    bool transcriptionStarting = false;
    bool transcribing = false;                 // a recogniser is listening
    std::optional<QString> unavailableReason;  // why the recogniser did not start
    QString transcript;                        // so far, and in the end
    Intelligibility intelligibility;

    std::optional<PhonemeVerdicts> verdicts;
    std::optional<ShadowingDiff> diff;                   // only without verdicts
    std::optional<Result<AssessmentResult>> assessment;  // absent while it is being made

    bool busy() const
    {
        return stage == ShadowingStage::Preparing || stage == ShadowingStage::Analyzing;
    }
    bool ended() const
    {
        return stage == ShadowingStage::Result || stage == ShadowingStage::Failed;
    }
};

// Whether the words of the line can be judged by their phonemes, or why not.
enum class VerdictScope { Applicable, NoReference, NoModel, NotEnglish };

// What a finished attempt can and cannot say; empty when that needs no explaining.
QString resultNotice(const ShadowingAttempt& attempt, const QString& reference, VerdictScope scope);

}  // namespace vl
