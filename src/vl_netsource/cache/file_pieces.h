#pragma once

#include "vl_netsource/cache/range_set.h"

#include <QString>

#include <functional>
#include <optional>
#include <stop_token>

namespace vl {

// Bytes of a file. The functions here block, so they run on a worker.
struct FilePiece {
    QString path;
    ByteSpan span;
};

FilePiece wholeFile(const QString& path);

// Shorter than asked when the file is.
QByteArray readPiece(const FilePiece& piece);

// The pieces of the part files in `titleFolder` that make up `wanted`, up to the first hole.
std::vector<FilePiece> partPieces(const QString& titleFolder, ByteSpan wanted);

// Replaces `target` by the pieces in order, and answers its length. Absent, with nothing changed,
// when one is empty or cannot be read whole. With `change`, each piece is read whole and given to
// it, with its place in the list, before it is written; it keeps the piece's length, and answers
// false, with the piece as it was, to refuse the join.
using PieceChange = std::function<bool(std::size_t place, QByteArray& bytes)>;
std::optional<std::int64_t> joinPieces(const std::vector<FilePiece>& pieces, const QString& target,
                                       const std::stop_token& stop, const PieceChange& change = {});

// The file's container: "ts" or "mp4".
QString containerOfSegment(const QString& path);

}  // namespace vl
