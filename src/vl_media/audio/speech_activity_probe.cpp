/*
 * Decodes a window of a medium, marks the voiced frames on a worker and turns down results that
 * are of no use for alignment. Each way to fail has its own message, and failures of the decoder
 * keep their cause.
 */
#include "vl_media/audio/speech_activity_probe.h"

#include "vl_async/worker.h"
#include "vl_core/url.h"
#include "vl_media/audio/pcm_decoder.h"
#include "vl_media/audio/pcm_levels.h"

namespace vl {
namespace {

constexpr auto kLocalLimit = 20s;
constexpr auto kRemoteLimit = 45s;
constexpr double kMostVoicedShare = 0.9;

Result<SpeechActivity> activityOf(const DecodedPcm& pcm)
{
    if (pcm.samples.isEmpty())
        return Err(PlaybackFailure("音轨解码没有可读的采样，可手动微调偏移"));
    SpeechActivity activity = speechActivityFromPcm(pcm.samples, pcm.format);
    if (activity.voicedFrames() == 0)
        return Err(PlaybackFailure("这段音轨里没有检测到语音，可手动微调偏移"));
    // Speech needs pauses to stand out from: of 1000 frames, 900 voiced ones still pass and 901 do
    // not.
    if (activity.voicedFrames() > kMostVoicedShare * double(activity.voiced.size()))
        return Err(PlaybackFailure("这段音轨人声与背景音分不开，可手动微调偏移"));
    return activity;
}

}  // namespace

Task<Result<SpeechActivity>> MpvSpeechActivityProbe::analyze(QString source)
{
    return analyzeWindow(std::move(source), 0s);
}

Task<Result<SpeechActivity>> MpvSpeechActivityProbe::analyzeWindow(QString source, Duration start,
                                                                   Duration window)
{
    if (source.isEmpty())
        co_return Err(PlaybackFailure("没有可读取的音轨"));
    // Clamped before the end is worked out, so a start of -5 s still gets a full window from 0 s.
    // Both bounds are then rounded down to the whole seconds the decoder takes: 12.7 s with a
    // window of 360 s becomes 12 s to 372 s.
    start = std::max<Duration>(start, 0s);
    const auto decoded =
        co_await decodePcm({.playerTitle = "VantrelPlayer subtitle alignment probe",
                            .source = source,
                            .start = floor<std::chrono::seconds>(start),
                            .end = floor<std::chrono::seconds>(start + window),
                            .timeLimit = isHttpUrl(source) ? kRemoteLimit : kLocalLimit});
    // A PlaybackFailure here means that no player could be made; other failures, such as having
    // nowhere to write, get the message below.
    if (!decoded && decoded.error().is<PlaybackFailure>())
        co_return Err(
            PlaybackFailure("当前平台不提供可解码的音轨，可手动微调偏移", decoded.error().cause));
    if (!decoded)
        co_return Err(PlaybackFailure("读取音轨失败，可用字幕偏移手动微调", decoded.error().cause));
    if (!*decoded)
        co_return Err(PlaybackFailure("音轨解码没有产出数据，可手动微调偏移"));
    co_return co_await runOnWorker([pcm = **decoded] { return activityOf(pcm); });
}

}  // namespace vl
