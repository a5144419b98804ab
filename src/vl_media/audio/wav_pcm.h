#pragma once

#include <QByteArray>

#include <optional>

namespace vl {

// The defaults are the form in which the probes decode.
struct WavPcmHeader {
    static constexpr int kIntegerFormat = 1;
    static constexpr int kFloatFormat = 3;

    std::int64_t sampleRate = 16000;
    int channels = 1;
    int bitsPerSample = 16;
    int audioFormat = kIntegerFormat;
    qsizetype dataOffset = 0;

    int bytesPerFrame() const { return channels * ((bitsPerSample + 7) / 8); }

    bool isSupported() const
    {
        return sampleRate > 0 && channels > 0 && (bitsPerSample == 16 || bitsPerSample == 32);
    }
};

// From the first bytes of a WAV file. Nothing unless they hold the format and, after it, the head
// of the data chunk.
std::optional<WavPcmHeader> readWavPcmHeader(QByteArrayView bytes);

}  // namespace vl
