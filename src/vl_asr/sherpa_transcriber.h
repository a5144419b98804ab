#pragma once

#include "vl_asr/asr_model.h"
#include "vl_async/serial_queue.h"
#include "vl_core/voice_samples.h"

namespace vl {

class OnlineRecognizer;

struct TranscriptionUpdate {
    QString text;
    bool done = false;  // the speaker has finished; said once in a run, and never of a blank text

    bool operator==(const TranscriptionUpdate&) const = default;
};

// Recognises speech on this device, run after run. Calls take effect in their order, on a worker,
// so samples may follow `start` at once, while the model is still loading.
class SherpaTranscriber {
public:
    using OnUpdate = std::function<void(const TranscriptionUpdate&)>;

    explicit SherpaTranscriber(AsrModel model) : model_(std::move(model)) {}

    // Opens a run, in place of any other, and loads the model unless that is done: a failure to
    // load is tried again by the next start. `onUpdate` hears each change of the text.
    Future<Result<>> start(OnUpdate onUpdate);

    // Ignored outside a run.
    void acceptPcm16(const VoiceSamples& samples);

    // Ends the run and answers its trimmed text.
    Future<QString> stop();

    // Drops the run and its text. No update follows.
    void cancel();

private:
    struct Run {
        OnUpdate onUpdate;
        bool open = false;  // it has the recogniser's stream
        QString text;
        bool endpointReported = false;
    };

    void flush();
    Task<Result<>> load();
    Task<Result<>> open(std::shared_ptr<Run> run);
    Task<> decode(std::shared_ptr<Run> run, VoiceSamples block);
    Task<QString> finish(std::shared_ptr<Run> run);

    AsrModel model_;
    std::shared_ptr<OnlineRecognizer> recognizer_;
    std::shared_ptr<Run> run_ = std::make_shared<Run>();
    bool listening_ = false;
    VoiceSamples pending_;
    SerialQueue queue_;
};

}  // namespace vl
