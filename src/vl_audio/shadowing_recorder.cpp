#include "vl_audio/shadowing_recorder.h"

#include "vl_async/worker.h"
#include "vl_core/log.h"
#include "vl_core/wav.h"
#include "vl_platform/files.h"
#include "vl_platform/folders.h"

#include <QAudioSource>
#include <QMediaDevices>

#include <cmath>
#include <cstring>

namespace vl {
namespace {

QAudioFormat voiceFormat()
{
    QAudioFormat format;
    format.setSampleRate(kVoiceSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// The default may be unset, or a monitor of the speakers, which is not listed.
QAudioDevice microphone()
{
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    const auto preferred = std::ranges::find_if(inputs, &QAudioDevice::isDefault);
    return preferred != inputs.end() ? *preferred : inputs.value(0);
}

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
ShadowingRecorder::~ShadowingRecorder() = default;

bool ShadowingRecorder::hasInputDevice()
{
    return !microphone().isNull();
}

Result<> ShadowingRecorder::start()
{
    if (stopResult_)
        return Err(PermissionFailure("录音器已释放"));
    const QAudioDevice device = microphone();
    if (device.isNull())
        return Err(NoInputDeviceFailure("未检测到可用的麦克风，请连接或启用麦克风后再试"));

    source_ = std::make_unique<QAudioSource>(device, voiceFormat());
    QIODevice* stream = source_->start();
    if (!stream || source_->error() != QAudio::NoError) {
        const QString cause = QString("audio error %1").arg(int(source_->error()));
        debugLog("SHADOW_RECORD_FAIL cause=" + cause);
        source_.reset();
        return Err(PermissionFailure("启动录音失败", cause));
    }
    connect(stream, &QIODevice::readyRead, this, [this, stream] { readBlock(*stream); });
    return Ok();
}

Future<ShadowingRecorder::Recording> ShadowingRecorder::stop()
{
    source_.reset();
    if (!stopResult_)
        stopResult_ = runOnWorker([samples = samples_] { return save(samples); });
    return *stopResult_;
}

void ShadowingRecorder::readBlock(QIODevice& stream)
{
    unread_ += stream.readAll();
    VoiceSamples block(unread_.size() / sizeof(std::int16_t));
    if (block.empty())
        return;
    const size_t blockBytes = std::span(block).size_bytes();
    std::memcpy(block.data(), unread_.constData(), blockBytes);
    unread_.remove(0, qsizetype(blockBytes));
    samples_.insert(samples_.end(), block.begin(), block.end());
    emit pcm16(block);
    emit amplitude(levelOf(block));
}

}  // namespace vl
