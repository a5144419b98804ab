/*
 * Lays out a mono 16-bit PCM WAV in memory, the header fields first and then the samples, with
 * numbers in little-endian order.
 */
#include "vl_audio/pcm_wav.h"

#include "vl_core/bytes.h"

namespace vl {

QByteArray PcmWav::encode(const VoiceSamples& samples)
{
    constexpr int kSampleBytes = sizeof(std::int16_t);
    constexpr int kHeaderBytesAfterSize = 36;
    // 1000 samples make 2000 data bytes, and the RIFF size is then 2036: it leaves out its own
    // four bytes and the tag before it.
    const auto dataBytes = std::uint32_t(samples.size() * kSampleBytes);

    QByteArray wav = "RIFF";
    appendLittleEndian<std::uint32_t>(wav, dataBytes + kHeaderBytesAfterSize);
    wav += "WAVEfmt ";
    appendLittleEndian<std::uint32_t>(wav, 16);  // the size of this chunk
    appendLittleEndian<std::uint16_t>(wav, 1);   // PCM
    appendLittleEndian<std::uint16_t>(wav, 1);   // channels
    appendLittleEndian<std::uint32_t>(wav, kVoiceSampleRate);
    appendLittleEndian<std::uint32_t>(wav, kVoiceSampleRate * kSampleBytes);
    appendLittleEndian<std::uint16_t>(wav, kSampleBytes);
    appendLittleEndian<std::uint16_t>(wav, kSampleBytes * 8);
    wav += "data";
    appendLittleEndian<std::uint32_t>(wav, dataBytes);
    // Each append below resizes the array by two bytes, so the room is made once beforehand.
    wav.reserve(wav.size() + dataBytes);
    for (const std::int16_t sample : samples)
        appendLittleEndian<std::int16_t>(wav, sample);
    return wav;
}

}  // namespace vl
