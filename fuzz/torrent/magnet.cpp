/*
 * Parses the input as a magnet link and aborts if its info hash is not 20 long.
 */
#include "vl_torrent/format/magnet_link.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const auto link = vl::MagnetLink::parse(QString::fromUtf8(QByteArrayView(data, size)));
    if (link && link->infoHash && link->infoHash->size() != 20)
        std::abort();
    return 0;
}
