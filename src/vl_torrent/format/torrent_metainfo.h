#pragma once

#include "vl_torrent/format/torrent_file.h"

#include <optional>
#include <vector>

namespace vl {

// The pieces from `first` up to, not including, `end`.
struct PieceRange {
    int first = 0;
    int end = 0;

    int count() const { return end - first; }
    bool contains(std::int64_t piece) const { return first <= piece && piece < end; }

    bool operator==(const PieceRange&) const = default;
};

// What a torrent says about itself. One that was read from bytes has at least one file, pieces of
// at most 64 MiB and a hash for each of them.
struct TorrentMetainfo {
    QString name;
    QByteArray infoHash;
    QByteArray infoBytes;  // the info dictionary as it stood in the input
    std::int64_t pieceLength = 0;
    QByteArray pieceHashes;
    std::vector<TorrentFile> files;  // with distinct paths; padding and links are none
    std::int64_t totalLength = 0;
    QStringList trackers;
    bool isPrivate = false;

    // A whole .torrent file, and a bare info dictionary. Absent when it is not a usable torrent.
    static std::optional<TorrentMetainfo> fromTorrentBytes(QByteArrayView bytes);
    static std::optional<TorrentMetainfo> fromInfoBytes(QByteArrayView bytes);

    // The file to play: the largest video, or else the largest file.
    std::optional<TorrentFile> mainFile() const;

    std::int64_t pieceSizeAt(int index) const;
    QByteArrayView pieceHashAt(int index) const;

    // The pieces that hold these bytes of the torrent's data.
    PieceRange piecesForRange(std::int64_t start, std::int64_t length) const;
    PieceRange piecesOf(const TorrentFile& file) const
    {
        return piecesForRange(file.offset, file.length);
    }
};

// The first twelve hexadecimal digits, which name a torrent's files.
QString shortHash(const QByteArray& infoHash);

}  // namespace vl
