/*
 * Reads spans of files, finds the part files that make up a stretch, and joins pieces into one
 * file. A failed read shows only as too few bytes, so joinPieces() compares each read with the
 * length it asked for. The target changes only at the commit, after every piece has been written.
 */
#include "vl_netsource/cache/file_pieces.h"

#include "vl_core/bytes.h"
#include "vl_netsource/ads/mp2t_pts.h"
#include "vl_platform/files.h"

#include <QDir>

#include <map>

namespace vl {

// A missing file has the size 0, so its piece is empty and joinPieces() refuses it.
FilePiece wholeFile(const QString& path)
{
    return {path, {0, QFileInfo(path).size()}};
}

QByteArray readPiece(const FilePiece& piece)
{
    QFile file(piece.path);
    if (!file.open(QFile::ReadOnly | QFile::Unbuffered) || !file.seek(piece.span.start))
        return {};
    return file.read(piece.span.size());
}

std::vector<FilePiece> partPieces(const QString& titleFolder, ByteSpan wanted)
{
    const QDir folder(titleFolder + "/parts");
    std::map<std::int64_t, QString> parts;
    for (const QString& name : folder.entryList({"*.bin"}, QDir::NoFilter, QDir::Unsorted)) {
        bool isNumber = false;
        // A part file is named by the position of its first byte in the title's file; other names
        // are passed over.
        if (const auto start = name.chopped(4).toLongLong(&isNumber); isNumber && start >= 0)
            parts[start] = folder.filePath(name);
    }
    std::vector<FilePiece> pieces;
    for (const auto& [start, path] : parts) {
        if (start > wanted.start)
            break;
        const auto end = std::min<qint64>(wanted.end, start + QFileInfo(path).size());
        if (end > wanted.start) {
            // The wanted start moves on past what is found, so overlapping parts give each byte
            // once. For 50-150 out of parts at 0-100 and 80-200, the pieces are 50-100 of the
            // first and 20-70 of the second.
            pieces.push_back({path, {wanted.start - start, end - start}});
            wanted.start = end;
        }
    }
    return pieces;
}

std::optional<std::int64_t> joinPieces(const std::vector<FilePiece>& pieces, const QString& target,
                                       const std::stop_token& stop, const PieceChange& change)
{
    AtomicFile joined(target);
    std::int64_t length = 0;
    for (std::size_t place = 0; place < pieces.size(); ++place) {
        const auto& [path, span] = pieces[place];
        if (span.size() <= 0)
            return std::nullopt;
        if (change) {
            QByteArray bytes = readPiece(pieces[place]);
            if (stop.stop_requested() || bytes.size() != span.size())
                return std::nullopt;
            // The size is compared again after the change, because assembledLayout() works out
            // places from the segments' sizes.
            if (!change(place, bytes) || bytes.size() != span.size() || !joined.write(bytes))
                return std::nullopt;
            length += span.size();
            continue;
        }
        // Steps of 1 MiB keep a large file out of memory and let a stop be noticed within a piece.
        for (std::int64_t at = span.start; at < span.end; at += kMiB) {
            const ByteSpan step{at, std::min(span.end, at + kMiB)};
            const QByteArray bytes = readPiece({path, step});
            if (stop.stop_requested() || bytes.size() != step.size() || !joined.write(bytes))
                return std::nullopt;
        }
        length += span.size();
    }
    return length > 0 && joined.commit() ? std::optional(length) : std::nullopt;
}

QString containerOfSegment(const QString& path)
{
    const QByteArray head = readPiece({path, {0, 1}});
    // The first byte alone decides, and a file that is empty or cannot be read counts as "ts".
    return head.isEmpty() || head[0] == kTsSyncByte ? "ts" : "mp4";
}

}  // namespace vl
