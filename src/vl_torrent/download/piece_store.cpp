/*
 * Puts `PieceFiles` behind a worker, so that blocking disk work stays off the caller's flow.
 * `stored_` and the byte count are the caller's own view: they are filled from what `open` finds
 * and grow when a write has come back as stored.
 */
#include "vl_torrent/download/piece_store.h"

#include "vl_async/waiting.h"

namespace vl {
namespace {

constexpr Duration kStateFlushDelay = 800ms;

}  // namespace

// `files_` copies the members, not the parameters, which have been moved from by then.
PieceStore::PieceStore(const QString& directory, TorrentFile mainFile, TorrentMetainfo metainfo)
    : mainFile_(std::move(mainFile)),
      metainfo_(std::move(metainfo)),
      files_(directory, mainFile_, metainfo_)
{}

Task<Result<std::unique_ptr<PieceStore>>> PieceStore::open(QString directory, TorrentFile mainFile,
                                                           TorrentMetainfo metainfo)
{
    std::unique_ptr<PieceStore> store(
        new PieceStore(directory, std::move(mainFile), std::move(metainfo)));
    const auto stored =
        co_await store->worker_.run([files = &store->files_] { return files->open(); });
    if (!stored)
        co_return Err(stored.error());
    for (const int index : *stored)
        store->markStored(index);
    co_return store;
}

bool PieceStore::hasPieces(PieceRange pieces) const
{
    for (int index = pieces.first; index < pieces.end; ++index) {
        if (!hasPiece(index))
            return false;
    }
    return true;
}

Future<PieceWrite> PieceStore::writePiece(int index, QByteArray bytes)
{
    return writes_.start(write(index, std::move(bytes)));
}

Future<QByteArray> PieceStore::readFileRange(std::int64_t start, std::int64_t length)
{
    return worker_.run([this, start, length] { return files_.read(start, length); });
}

Future<> PieceStore::dispose()
{
    // The pending flush can go, since `PieceFiles::close` saves the state itself.
    flushing_.cancel();
    return worker_.run([this] { files_.close(); });
}

Task<PieceWrite> PieceStore::write(int index, QByteArray bytes)
{
    const PieceWrite outcome =
        co_await worker_.run([this, index, bytes] { return files_.write(index, bytes); });
    if (outcome == PieceWrite::Stored) {
        markStored(index);
        // One flush serves every write that ends during its delay: pieces stored at 0, 300 and 700
        // ms are saved together at about 800 ms.
        if (!flushing_.isRunning())
            flushing_.spawn(flushStateSoon());
    }
    co_return outcome;
}

Task<> PieceStore::flushStateSoon()
{
    co_await sleep(kStateFlushDelay);
    worker_.run([this] { files_.flushState(); });
}

void PieceStore::markStored(int index)
{
    // A piece written twice must not count twice.
    if (!stored_.insert(index).second)
        return;
    const std::int64_t start = index * metainfo_.pieceLength;
    const std::int64_t end = start + metainfo_.pieceSizeAt(index);
    // Counts only the overlap with the file. For a file from 6 to 11 MiB and 4 MiB pieces, piece 1
    // adds 2 MiB and piece 2 adds 3 MiB.
    completedFileBytes_ +=
        std::min(end, mainFile_.offset + mainFile_.length) - std::max(start, mainFile_.offset);
}

}  // namespace vl
