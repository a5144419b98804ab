#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"
#include "vl_media/audio/wav_pcm.h"

#include <chrono>

namespace vl {

struct PcmRequest {
    QString playerTitle;
    QString source;
    std::chrono::seconds start{};
    std::chrono::seconds end{};
    std::chrono::seconds timeLimit{};  // what has been decoded by then is the answer
};

struct DecodedPcm {
    WavPcmHeader format;
    QByteArray samples;
};

// Decodes a stretch of audio to 16 kHz mono on a hidden player of its own, as fast as it can.
// Nothing when the player put out no sound. Neither the player nor its file outlives the task.
// Fails with a PlaybackFailure when no player can be made, and with a StorageFailure when the
// file has nowhere to go.
Task<Result<std::optional<DecodedPcm>>> decodePcm(PcmRequest request);

}  // namespace vl
