#pragma once

#include "vl_async/future.h"
#include "vl_core/voice_samples.h"

#include <QObject>

class QAudioSource;
class QIODevice;

namespace vl {

// One recording from the system's default microphone. Destroying it releases the microphone.
class ShadowingRecorder : public QObject {
    Q_OBJECT

public:
    // The WAV file, in a folder private to the user; absent when nothing was recorded.
    using Recording = Result<std::optional<QString>>;

    ShadowingRecorder();
    ~ShadowingRecorder() override;

    static bool hasInputDevice();

    // Fails with a NoInputDeviceFailure when there is no microphone.
    Result<> start();

    // Releases the microphone at once and writes the file. Every call has the same answer.
    Future<Recording> stop();

    const VoiceSamples& samples() const { return samples_; }

signals:
    // Each block as it arrives, and then its level from 0 to 1.
    void pcm16(const vl::VoiceSamples& block);
    void amplitude(double level);

private:
    void readBlock(QIODevice& stream);

    std::unique_ptr<QAudioSource> source_;
    QByteArray unread_;  // half a sample, when a block ended inside one
    VoiceSamples samples_;
    std::optional<Future<Recording>> stopResult_;
};

}  // namespace vl
