/*
 * Walks the chunks of a RIFF file until it meets the data chunk, keeping the format it passed on
 * the way. Data that comes before any format gives nothing.
 */
#include "vl_media/audio/wav_pcm.h"

#include "vl_core/bytes.h"

namespace vl {
namespace {

constexpr qsizetype kCanonicalHeaderSize = 44;
constexpr qsizetype kChunkHeadSize = 8;

std::optional<WavPcmHeader> readFormat(ByteReader reader)
{
    WavPcmHeader header;
    header.audioFormat = reader.u16le();
    header.channels = reader.u16le();
    header.sampleRate = reader.u32le();
    reader.skip(6);  // byte rate and block alignment
    header.bitsPerSample = reader.u16le();
    return reader.ok() ? std::optional(header) : std::nullopt;
}

}  // namespace

std::optional<WavPcmHeader> readWavPcmHeader(QByteArrayView bytes)
{
    if (bytes.size() < kCanonicalHeaderSize || !bytes.startsWith("RIFF")
        || !bytes.sliced(8).startsWith("WAVE"))
        return std::nullopt;
    ByteReader reader(bytes);
    reader.skip(12);
    std::optional<WavPcmHeader> header;
    while (reader.remaining() >= kChunkHeadSize) {
        const QByteArrayView name = reader.bytes(4);
        const std::int64_t size = reader.u32le();
        if (name == "data") {
            if (header)
                header->dataOffset = reader.position();
            return header;
        }
        // `readFormat` works on its own copy of the reader, so this one still stands at the start
        // of the chunk and the skip below covers it whole.
        if (name == "fmt ")
            header = readFormat(reader);
        if (size == 0)
            break;
        // Chunks are padded to an even length: one of 5 bytes takes up 6.
        reader.skip(size + size % 2);
    }
    return std::nullopt;
}

}  // namespace vl
