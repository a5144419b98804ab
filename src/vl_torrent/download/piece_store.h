#pragma once

#include "vl_async/scope.h"
#include "vl_async/worker.h"
#include "vl_torrent/download/piece_files.h"

namespace vl {

// Keeps the verified pieces of a torrent's main file on disk, across runs. Its operations run one
// after another, in call order, on a thread of its own.
class PieceStore {
public:
    static Task<Result<std::unique_ptr<PieceStore>>> open(QString directory, TorrentFile mainFile,
                                                          TorrentMetainfo metainfo);

    const TorrentMetainfo& metainfo() const { return metainfo_; }
    const TorrentFile& mainFile() const { return mainFile_; }

    bool hasPiece(int index) const { return stored_.contains(index); }
    bool hasPieces(PieceRange pieces) const;

    // How much of the main file the stored pieces hold.
    std::int64_t completedFileBytes() const { return completedFileBytes_; }
    bool isFileComplete() const { return completedFileBytes_ >= mainFile_.length; }

    // Only a piece with the right hash is stored.
    Future<PieceWrite> writePiece(int index, QByteArray bytes);

    // Bytes of the main file; fewer at its end. The caller makes sure that they are stored.
    Future<QByteArray> readFileRange(std::int64_t start, std::int64_t length);

    // Saves the state and closes the files. Later writes fail and later reads are empty.
    Future<> dispose();

private:
    PieceStore(const QString& directory, TorrentFile mainFile, TorrentMetainfo metainfo);

    Task<PieceWrite> write(int index, QByteArray bytes);
    Task<> flushStateSoon();
    void markStored(int index);

    TorrentFile mainFile_;
    TorrentMetainfo metainfo_;
    std::set<int> stored_;
    std::int64_t completedFileBytes_ = 0;
    PieceFiles files_;  // for the worker alone
    Worker worker_;
    Scope flushing_;
    Scope writes_;
};

}  // namespace vl
