#include "vl_torrent/format/peer_wire.h"
#include "vl_torrent/format/torrent_metainfo.h"

using namespace vl;

// A peer's greeting, then the pieces of the info dictionary it announced, which are put together.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const QByteArrayList messages = QByteArray(data, static_cast<qsizetype>(size)).split('\0');
    PieceProtocol::parseExtendedHandshake(messages.front());
    QByteArray info;
    for (const QByteArray& message : messages.mid(1)) {
        if (const auto piece = PieceProtocol::parseMetadataReply(message))
            info += piece->data.toByteArray();
    }
    TorrentMetainfo::fromInfoBytes(info);
    return 0;
}
