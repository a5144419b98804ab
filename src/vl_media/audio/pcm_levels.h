#pragma once

#include "vl_core/speech_activity.h"
#include "vl_media/audio/wav_pcm.h"

// What the loudness of raw samples tells. Pure functions, for a worker.
namespace vl {

// Where the first 20 ms of sound begin in 16 kHz mono 16-bit samples; zero when there are none.
Duration audioOnset(QByteArrayView pcm);

// Which 20 ms frames stand out from the background. No frames unless the samples are 16-bit
// integers or 32-bit floats.
SpeechActivity speechActivityFromPcm(QByteArrayView pcm, const WavPcmHeader& format);

}  // namespace vl
