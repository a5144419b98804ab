/*
 * Keeps a download on disk as one partial file that covers whole pieces, and turns it into the
 * main file once the last piece is in. `open` settles which of the two is in use and restores the
 * piece list; `write` then checks, stores and records, and `read` serves from whichever file is
 * open. `stored_` is shared by all of these and reaches the state file through `flushState`.
 */
#include "vl_torrent/download/piece_files.h"

#include "vl_core/bytes.h"
#include "vl_core/json.h"
#include "vl_platform/files.h"
#include "vl_torrent/format/bencode.h"

#include <QDir>

namespace vl {
namespace {

constexpr std::int64_t kCopyStepBytes = 1 * kMiB;

// A name from a torrent leaves room for a short suffix only.
const AtomicWrite kShortSuffix{.temporarySuffix = ".tmp"};

}  // namespace

// The span is the file widened to piece borders. With 4 MiB pieces and a file of 5 MiB at offset 6
// MiB, it starts at 4 MiB and is 8 MiB long, so the file begins 2 MiB into the partial file.
PieceFiles::PieceFiles(const QString& directory, TorrentFile file, TorrentMetainfo metainfo)
    : file_(std::move(file)),
      metainfo_(std::move(metainfo)),
      pieces_(metainfo_.piecesOf(file_)),
      spanStart_(pieces_.first * metainfo_.pieceLength),
      spanLength_(std::min(metainfo_.totalLength, pieces_.end * metainfo_.pieceLength)
                  - spanStart_),
      statePath_(directory + '/' + file_.name() + ".state"),
      partial_(directory + '/' + file_.name() + ".part"),
      final_(directory + '/' + file_.path)
{}

Result<std::set<int>> PieceFiles::open()
{
    // A main file of the right length counts as complete; its pieces are not hashed again.
    if (final_.exists() && final_.size() == file_.length && openFinal()) {
        for (int piece = pieces_.first; piece < pieces_.end; ++piece)
            stored_.insert(piece);
        return stored_;
    }
    if (const auto opened = openPartial(); !opened)
        return Err(opened.error());
    // An earlier run may have stored every piece and then failed to make the main file.
    finishWhenComplete();
    return stored_;
}

Result<> PieceFiles::openPartial()
{
    QDir().mkpath(QFileInfo(partial_).path());
    // The list counts only beside a partial file of full length; a shorter one has lost data or
    // was never made.
    if (partial_.size() >= spanLength_) {
        loadState();
    } else if (QFile::exists(statePath_)) {
        // Before the file is padded, or its zeros would pass as verified in the next run.
        if (auto cleared = writeFileAtomically(statePath_, "[]", kShortSuffix); !cleared)
            return cleared;
    }
    if (!partial_.open(QIODevice::ReadWrite | QIODevice::Unbuffered)
        || !partial_.resize(spanLength_))
        return Err(StorageFailure("无法创建下载文件", partial_.errorString()));
    return Ok();
}

void PieceFiles::loadState()
{
    const Json state = parseJson(readFile(statePath_).value_or(QByteArray()));
    if (!state.is_array())
        return;
    for (const Json& element : state) {
        if (const auto piece = jsonInteger(element); piece && pieces_.contains(*piece))
            stored_.insert(static_cast<int>(*piece));
    }
}

PieceWrite PieceFiles::write(int index, QByteArrayView bytes)
{
    if (!partial_.isOpen() || !pieces_.contains(index))
        return PieceWrite::Failed;
    // The hash is checked before the disk is touched, so a corrupt piece cannot overwrite a stored
    // one.
    if (bytes.size() != metainfo_.pieceSizeAt(index) || sha1(bytes) != metainfo_.pieceHashAt(index))
        return PieceWrite::Corrupt;
    if (!partial_.seek(index * metainfo_.pieceLength - spanStart_)
        || partial_.write(bytes.data(), bytes.size()) != bytes.size())
        return PieceWrite::Failed;
    stored_.insert(index);
    finishWhenComplete();
    return PieceWrite::Stored;
}

QByteArray PieceFiles::read(std::int64_t start, std::int64_t length)
{
    const bool finished = final_.isOpen();
    QFile& source = finished ? final_ : partial_;
    if (!source.isOpen() || start < 0 || start >= file_.length || length < 1)
        return {};
    if (!source.seek(finished ? start : start + file_.offset - spanStart_))
        return {};
    return source.read(std::min(length, file_.length - start));
}

void PieceFiles::flushState()
{
    // A failed save is ignored: the older list on disk names fewer pieces, and the rest are
    // fetched again.
    if (partial_.isOpen())
        std::ignore = writeFileAtomically(statePath_, toJsonBytes(Json(stored_)), kShortSuffix);
}

void PieceFiles::close()
{
    flushState();
    partial_.close();
    final_.close();
}

void PieceFiles::finishWhenComplete()
{
    if (std::ssize(stored_) < pieces_.count())
        return;
    // Saved first, so that if the next step fails, a later `open` finds the full list and tries
    // again.
    flushState();
    QDir().mkpath(QFileInfo(final_).path());
    const bool isTheFileAlready = spanLength_ == file_.length;
    const bool made = isTheFileAlready
                          ? renameOver(partial_.fileName(), final_.fileName()).has_value()
                          : copyToFinal();
    // After a rename nothing is left under the old name, but `remove` also closes the handle,
    // which makes later writes fail.
    if (made && openFinal())
        partial_.remove();
}

bool PieceFiles::copyToFinal()
{
    AtomicFile copy(final_.fileName(), kShortSuffix);
    for (std::int64_t position = 0; position < file_.length;) {
        const QByteArray step = read(position, kCopyStepBytes);
        // An empty read has to end the loop, as the position would no longer advance.
        if (step.isEmpty() || !copy.write(step))
            return false;
        position += step.size();
    }
    return copy.commit().has_value();
}

bool PieceFiles::openFinal()
{
    return final_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

}  // namespace vl
