#pragma once

#include "vl_core/result.h"
#include "vl_torrent/format/torrent_metainfo.h"

#include <QFile>

#include <set>

namespace vl {

enum class PieceWrite { Stored, Corrupt, Failed };

// The files of one download: "NAME.part" with the pieces that overlap the main file, "NAME.state"
// with the list of those that are there, and in the end the main file itself. Everything blocks.
class PieceFiles {
public:
    PieceFiles(const QString& directory, TorrentFile file, TorrentMetainfo metainfo);

    // Answers the pieces that an earlier run has left.
    Result<std::set<int>> open();

    // Verifies and writes a piece. With the last one, the partial file becomes the final one; if
    // that fails it is read where it is.
    PieceWrite write(int index, QByteArrayView bytes);

    // Bytes of the main file, stored or not; fewer at its end.
    QByteArray read(std::int64_t start, std::int64_t length);

    void flushState();
    void close();

private:
    Result<> openPartial();
    void loadState();
    void finishWhenComplete();
    bool copyToFinal();
    bool openFinal();

    TorrentFile file_;
    TorrentMetainfo metainfo_;
    PieceRange pieces_;
    std::int64_t spanStart_;  // of the partial file, in the torrent's data
    std::int64_t spanLength_;
    QString statePath_;
    QFile partial_;
    QFile final_;
    std::set<int> stored_;
};

}  // namespace vl
