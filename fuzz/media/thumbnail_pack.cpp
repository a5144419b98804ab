/*
 * Decodes a thumbnail pack and asks for the tile at its start second plus frame count minus one.
 */
#include "vl_media/strips/thumbnail_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (const auto pack = vl::ThumbnailPack::decode(QByteArrayView(data, size).toByteArray()))
        pack->tileAtSecond(pack->startSecond + pack->frames.size() - 1);
    return 0;
}
