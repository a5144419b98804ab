/*
 * Writes a chunk of tiles as a single file and reads it back. The layout is a fixed header, a
 * table with an offset and a length for each tile, then the images; all numbers are little-endian.
 * Decoding copies no image: the frames point into the pack's own copy of the file, and a tile is
 * copied only when it is handed out.
 */
#include "vl_media/strips/thumbnail_pack.h"

#include "vl_core/bytes.h"

namespace vl {
namespace {

constexpr QByteArrayView kMagic = "VLTS";
constexpr std::uint8_t kVersion = 1;

constexpr qsizetype imagesOffset(qsizetype tiles)
{
    // The header takes 4 + 1 + 1 + 2 + 4 + 2 + 2 + 2 + 2 = 20 bytes, and a table entry two 32-bit
    // numbers.
    return 20 + 8 * tiles;
}

}  // namespace

QByteArray ThumbnailPack::encode() const
{
    QByteArray bytes = kMagic.toByteArray();
    appendLittleEndian<std::uint8_t>(bytes, kVersion);
    appendLittleEndian<std::uint8_t>(bytes, 0);  // flags
    appendLittleEndian<std::uint16_t>(bytes, frames.size());
    appendLittleEndian<std::uint32_t>(bytes, startSecond);
    appendLittleEndian<std::uint16_t>(bytes, wholeMilliseconds(interval));
    appendLittleEndian<std::uint16_t>(bytes, width);
    appendLittleEndian<std::uint16_t>(bytes, height);
    appendLittleEndian<std::uint16_t>(bytes, 0);  // reserved
    // Offsets count from the start of the file: two images of 100 and 50 bytes lie at 36 and 136.
    qsizetype offset = imagesOffset(frames.size());
    for (const QByteArray& frame : frames) {
        appendLittleEndian<std::uint32_t>(bytes, offset);
        appendLittleEndian<std::uint32_t>(bytes, frame.size());
        offset += frame.size();
    }
    bytes.reserve(offset);
    for (const QByteArray& frame : frames)
        bytes += frame;
    return bytes;
}

std::optional<ThumbnailPack> ThumbnailPack::decode(const QByteArray& bytes)
{
    ByteReader reader(bytes);
    if (reader.bytes(kMagic.size()) != kMagic || reader.u8() != kVersion)
        return std::nullopt;
    reader.skip(1);
    const int count = reader.u16le();
    // Braced initializers are evaluated from left to right, so these fields must stay in the order
    // of the file.
    ThumbnailPack pack{.startSecond = reader.u32le(),
                       .interval = std::chrono::milliseconds(reader.u16le()),
                       .width = reader.u16le(),
                       .height = reader.u16le(),
                       .file = bytes};
    reader.skip(2);
    if (count == 0 || pack.interval == 0s || pack.width == 0 || pack.height == 0)
        return std::nullopt;
    for (int tile = 0; tile < count; ++tile) {
        const qsizetype offset = reader.u32le();
        const qsizetype length = reader.u32le();
        // An image may neither reach into the header or table nor run past the end.
        if (offset < imagesOffset(count) || length == 0 || offset + length > bytes.size())
            return std::nullopt;
        // The view stays good as long as `file` keeps the buffer; copies of the pack share it.
        pack.frames.append(QByteArray::fromRawData(pack.file.constData() + offset, length));
    }
    return pack;
}

std::optional<ThumbnailTile> ThumbnailPack::tileAtSecond(std::int64_t second) const
{
    const std::int64_t index = second - startSecond;
    if (index < 0 || index >= frames.size())
        return std::nullopt;
    // Copying the frame itself would only share the pointer into the pack's buffer, hence the
    // detour through a view.
    return ThumbnailTile{std::chrono::seconds(second), QByteArrayView(frames[index]).toByteArray(),
                         interval};
}

}  // namespace vl
