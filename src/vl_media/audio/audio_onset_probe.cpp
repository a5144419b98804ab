/*
 * Decodes the first minute of a clip, finds where its sound starts and remembers the answer by
 * path. Lookups go through a queue, so a second request for the same clip finds the first one's
 * result.
 */
#include "vl_media/audio/audio_onset_probe.h"

#include "vl_async/worker.h"
#include "vl_media/audio/pcm_decoder.h"
#include "vl_media/audio/pcm_levels.h"

#include <QFileInfo>

namespace vl {
namespace {

constexpr Duration kLead = 50ms;
constexpr auto kTimeLimit = 3s;
constexpr auto kLongestClip = 60s;

Task<Duration> measure(QString path)
{
    const auto decoded = co_await decodePcm({.playerTitle = "VantrelPlayer onset probe",
                                             .source = path,
                                             .end = kLongestClip,
                                             .timeLimit = kTimeLimit});
    if (!decoded || !*decoded)
        co_return 0s;
    const Duration onset =
        co_await runOnWorker([pcm = (*decoded)->samples] { return audioOnset(pcm); });
    // Taking the maximum first keeps the result from going below zero: an onset of 120 ms gives 70
    // ms, one of 30 ms gives 0.
    co_return std::max(onset, kLead) - kLead;
}

}  // namespace

Future<Duration> MpvAudioOnsetProbe::leadingSilence(QString path)
{
    return queue_.run(lookUp(std::move(path)));
}

Task<Duration> MpvAudioOnsetProbe::lookUp(QString path)
{
    const qint64 length = co_await runOnWorker([path] { return QFileInfo(path).size(); });
    if (disposed_ || length == 0)
        co_return 0s;
    // An unknown path yields a default entry of length 0, which cannot match because empty files
    // have returned above.
    if (cache_.value(path).fileLength != length) {
        const Duration onset = co_await measure(path);
        cache_[path] = {length, onset};
    }
    co_return cache_[path].onset;
}

}  // namespace vl
