/*
 * Builds a WAV file in memory by writing its header field by field and then the samples.
 */
#include "vl_core/wav.h"

#include "vl_core/bytes.h"

namespace vl {

QByteArray monoWavOf(QByteArrayView samples, int sampleRate)
{
    constexpr int kBytesPerSample = 2;
    constexpr int kFormatSize = 16;
    constexpr int kIntegerFormat = 1;
    // Counts "WAVE" (4), the format chunk (8 + 16) and the data chunk's head (8). The size field
    // leaves out itself and "RIFF": 4 bytes of samples give 40 in a file of 48.
    constexpr int kHeaderBytesAfterSize = 36;
    QByteArray wav = "RIFF";
    wav.reserve(kHeaderBytesAfterSize + 8 + samples.size());
    appendLittleEndian<std::uint32_t>(wav, kHeaderBytesAfterSize + samples.size());
    wav += "WAVEfmt ";
    appendLittleEndian<std::uint32_t>(wav, kFormatSize);
    appendLittleEndian<std::uint16_t>(wav, kIntegerFormat);
    appendLittleEndian<std::uint16_t>(wav, 1);  // channels
    appendLittleEndian<std::uint32_t>(wav, sampleRate);
    appendLittleEndian<std::uint32_t>(wav, sampleRate * kBytesPerSample);
    appendLittleEndian<std::uint16_t>(wav, kBytesPerSample);
    appendLittleEndian<std::uint16_t>(wav, 8 * kBytesPerSample);
    wav += "data";
    appendLittleEndian<std::uint32_t>(wav, samples.size());
    return wav.append(samples);
}

QByteArray monoWavOf(const VoiceSamples& samples)
{
    QByteArray bytes;
    bytes.reserve(2 * qsizetype(samples.size()));
    // Going sample by sample fixes the byte order, whatever the machine's own is.
    for (const std::int16_t sample : samples)
        appendLittleEndian<std::int16_t>(bytes, sample);
    return monoWavOf(bytes, kVoiceSampleRate);
}

}  // namespace vl
