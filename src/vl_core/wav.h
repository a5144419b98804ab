#pragma once

#include "vl_core/voice_samples.h"

#include <QByteArray>
#include <QByteArrayView>

namespace vl {

// The canonical WAV file, a header of 44 bytes before the data, of 16-bit mono samples that
// `samples` holds in little-endian order.
QByteArray monoWavOf(QByteArrayView samples, int sampleRate);

// The learner's voice as such a file.
QByteArray monoWavOf(const VoiceSamples& samples);

}  // namespace vl
