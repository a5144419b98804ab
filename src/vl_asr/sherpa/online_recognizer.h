#pragma once

#include "vl_asr/asr_model.h"
#include "vl_core/voice_samples.h"

#include <memory>

namespace vl {

// sherpa-onnx's streaming recogniser with one stream. Every call blocks, and throws what the
// library throws; one thread at a time may use it.
class OnlineRecognizer {
public:
    struct Heard {
        QString text;           // of the whole stream so far
        bool endpoint = false;  // the speaker seems to have finished
    };

    // The library ends the process over some faults of a model: vl_asr_probe tries one first.
    explicit OnlineRecognizer(const AsrModel& model);

    // Drops the stream for a new one.
    void restart();

    Heard accept(const VoiceSamples& samples);

    // Ends the stream and answers its text.
    QString finish();

private:
    void feed(const VoiceSamples& samples);
    QString decode();

    std::shared_ptr<void> recognizer_;
    std::shared_ptr<void> stream_;
};

}  // namespace vl
