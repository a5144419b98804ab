#pragma once

#include "vl_async/future.h"
#include "vl_async/scope.h"
#include "vl_core/voice_samples.h"

#include <QObject>

namespace vl {

class PulseCapture;

// One recording from the system's default microphone. Destroying it releases the microphone.
class ShadowingRecorder : public QObject {
    Q_OBJECT

public:
    // The WAV file, in a folder private to the user; absent when nothing was recorded.
    using Recording = Result<std::optional<QString>>;

    ShadowingRecorder();
    ~ShadowingRecorder() override;

    // False too while no sound server answers.
    static Future<bool> hasInputDevice();

    // Answers once the microphone is open. Fails with a NoInputDeviceFailure when there is no
    // microphone or no sound server; a second start fails.
    Future<Result<>> start();

    // Releases the microphone at once and writes the file, with all that it heard until now.
    // Every call has the same answer.
    Future<Recording> stop();

    const VoiceSamples& samples() const { return samples_; }

signals:
    // Each block as it arrives, and then its level from 0 to 1.
    void pcm16(const vl::VoiceSamples& block);
    void amplitude(double level);
    // The sound server went away during the recording; what came before it is kept.
    void interrupted();

private:
    void take(const VoiceSamples& block);

    std::unique_ptr<PulseCapture> capture_;
    Promise<> heardAll_;  // the capture has delivered its last block
    VoiceSamples samples_;
    std::optional<Future<Recording>> stopResult_;
    Scope stopping_;
};

}  // namespace vl
