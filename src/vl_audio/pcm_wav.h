#pragma once

#include "vl_core/voice_samples.h"

#include <QByteArray>

namespace vl {

struct PcmWav {
    // A whole WAV file: a header of 44 bytes and the samples.
    static QByteArray encode(const VoiceSamples& samples);
};

}  // namespace vl
