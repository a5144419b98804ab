/*
 * Gathers the blocks that a PulseCapture delivers on the UI thread, passes them on as signals, and
 * on stop has a worker write them to a WAV file. A recorder serves one recording: `capture_` and
 * `stopResult_` are never cleared, so neither a failed start nor a stop can be followed by another
 * start. `heardAll_` joins the two halves, for the file is written only after the capture's last
 * event.
 */
#include "vl_audio/shadowing_recorder.h"

#include "vl_async/worker.h"
#include "vl_audio/pulse_capture.h"
#include "vl_core/log.h"
#include "vl_core/wav.h"
#include "vl_platform/files.h"
#include "vl_platform/folders.h"

#include <cmath>

namespace vl {
namespace {

// The root mean square of the scaled samples. The block must not be empty, or this divides zero by
// zero; the capture posts only blocks that hold samples.
double levelOf(const VoiceSamples& block)
{
    double energy = 0;
    for (const std::int16_t sample : block)
        energy += scaledSample(sample) * scaledSample(sample);
    return std::sqrt(energy / double(block.size()));
}

ShadowingRecorder::Recording save(const VoiceSamples& samples)
{
    if (samples.empty())
        return std::nullopt;
    const QString folder = privateTemporaryFolder() + "/shadowing";
    QString path = folder + QString("/shadow_%1.wav").arg(QDateTime::currentMSecsSinceEpoch());
    QDir().mkpath(folder);
    if (const auto written = writeFileAtomically(path, monoWavOf(samples)); !written)
        return Err(PermissionFailure("结束录音失败", written.error().cause));
    debugLog(QString("SHADOW_RECORD_OK path=%1 duration=%2ms bytes=%3")
                 .arg(path)
                 .arg(samples.size() * 1000 / kVoiceSampleRate)
                 .arg(std::span(samples).size_bytes()));
    return path;
}

}  // namespace

ShadowingRecorder::ShadowingRecorder() = default;
// Defined here, where PulseCapture is a complete type, as its unique_ptr needs.
ShadowingRecorder::~ShadowingRecorder() = default;

Future<bool> ShadowingRecorder::hasInputDevice()
{
    return runOnWorker([] {
        const auto microphone = findMicrophone();
        // A failed search and a search that found nothing both count as no device.
        return microphone && microphone->has_value();
    });
}

Future<Result<>> ShadowingRecorder::start()
{
    if (capture_ || stopResult_)
        return readyFuture<Result<>>(Err(PermissionFailure("录音器已释放")));
    const Promise<Result<>> opening;
    capture_ = std::make_unique<PulseCapture>(PulseCapture::Events{
        .opened =
            [this, opening](const Result<>& opened) {
                // A stop may come while the microphone is still being opened; the waiting start
                // then fails even if the opening succeeded.
                opening.resolve(stopResult_ ? Err(PermissionFailure("录音器已释放")) : opened);
            },
        .block = [this](const VoiceSamples& block) { take(block); },
        .lost = [this] { emit interrupted(); },
        .ended = [this] { heardAll_.resolve(); },
    });
    return opening.future();
}

Future<ShadowingRecorder::Recording> ShadowingRecorder::stop()
{
    if (stopResult_)
        return *stopResult_;
    // Without a capture no `ended` event will come, so the promise is resolved here, or the flow
    // below would wait forever.
    if (capture_)
        capture_->close();
    else
        heardAll_.resolve();
    stopResult_ = stopping_.start([this]() -> Task<Recording> {
        co_await heardAll_.future();  // the blocks that a busy window has not taken yet
        // The job takes a copy of the samples, since it may outlive this recorder.
        co_return co_await runOnWorker([samples = samples_] { return save(samples); });
    });
    return *stopResult_;
}

void ShadowingRecorder::take(const VoiceSamples& block)
{
    // Stored before the signals go out, so a directly connected slot already finds the block in
    // `samples()`.
    samples_.insert(samples_.end(), block.begin(), block.end());
    emit pcm16(block);
    emit amplitude(levelOf(block));
}

}  // namespace vl
