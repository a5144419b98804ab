/*
 * Reads a WAV header and, if its format is supported, computes speech activity from the bytes at
 * its data offset onwards.
 */
#include "vl_media/audio/pcm_levels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, size);
    if (const auto header = vl::readWavPcmHeader(bytes); header && header->isSupported())
        vl::speechActivityFromPcm(bytes.sliced(header->dataOffset), *header);
    return 0;
}
