#pragma once

#include <QStringList>

namespace vl {

// One file of a torrent, whose data is all its files laid end to end.
struct TorrentFile {
    QString path;  // relative and cleaned, with "/" between its parts
    std::int64_t offset = 0;
    std::int64_t length = 0;

    QString name() const { return path.section(u'/', -1); }

    // In lower case and without the dot; empty when there is none.
    QString extension() const;

    bool operator==(const TorrentFile&) const = default;
};

// A name from a torrent as one that is safe on any disk: no separators, never "." or "..", and
// short enough to take a suffix. Empty when nothing of it is left.
QString sanitizeFileName(QString text);

// The cleaned parts that are not empty, joined with "/".
QString sanitizeRelativePath(const QStringList& parts);

}  // namespace vl
