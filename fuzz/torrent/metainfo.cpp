/*
 * Parses a torrent file and aborts if its main file's path leaves the torrent's folder or its last
 * piece has no hash.
 */
#include "vl_torrent/format/torrent_metainfo.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const auto metainfo = vl::TorrentMetainfo::fromTorrentBytes(QByteArrayView(data, size));
    if (!metainfo)
        return 0;
    const vl::TorrentFile file = metainfo->mainFile().value();
    const vl::PieceRange pieces = metainfo->piecesOf(file);
    // Cleaning resolves "..": "/torrent/a/../../b" becomes "/b", which differs.
    const bool staysInside = QDir::cleanPath("/torrent/" + file.path) == "/torrent/" + file.path;
    if (!staysInside || (pieces.count() > 0 && metainfo->pieceHashAt(pieces.end - 1).isEmpty()))
        std::abort();
    return 0;
}
