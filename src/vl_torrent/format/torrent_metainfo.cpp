/*
 * Builds a torrent's description from its bencoded info dictionary and answers questions about its
 * pieces. Both entry points go through build, which checks the piece length and hashes before it
 * lays out the files, as their offsets and limits are computed from these. Entries are added in
 * order, and totalLength is the running offset at which the next one begins. A torrent file also
 * brings its trackers; bare info bytes leave that list empty.
 */
#include "vl_torrent/format/torrent_metainfo.h"

#include "vl_core/bytes.h"
#include "vl_torrent/format/bencode.h"

#include <QSet>

namespace vl {
namespace {

constexpr std::int64_t kMaxPieceLength = 64 * kMiB;
constexpr int kShortHashDigits = 12;

bool isVideo(const TorrentFile& file)
{
    static const QStringList kExtensions{"mp4",  "mkv", "avi", "mov", "m4v",  "webm", "ts", "m2ts",
                                         "rmvb", "wmv", "flv", "mpg", "mpeg", "vob",  "3gp"};
    return kExtensions.contains(file.extension());
}

// The byte strings of a list that are not empty.
QStringList textsOf(const BencodeNode& list)
{
    QStringList texts;
    for (const BencodeNode& item : list.items()) {
        if (const auto text = item.text(); text && !text->isEmpty())
            texts.append(*text);
    }
    return texts;
}

// The UTF-8 variant wins if it has at least one part that is not empty.
QStringList partsOf(const BencodeNode& entry)
{
    const QStringList parts = textsOf(entry["path.utf-8"]);
    return parts.isEmpty() ? textsOf(entry["path"]) : parts;
}

enum class EntryKind { File, Padding, Link };

// Padding aligns the next file with a piece, and is marked so; older makers only name it.
EntryKind kindOf(const BencodeNode& entry, const QStringList& parts)
{
    const QString attributes = entry["attr"].text().value_or("");
    if (attributes.contains(u'l'))
        return EntryKind::Link;
    const bool named = parts.value(0) == ".pad"
                       || (!parts.isEmpty() && parts.last().startsWith("_____padding_file_"));
    return attributes.contains(u'p') || named ? EntryKind::Padding : EntryKind::File;
}

// A path that an earlier file has, in any letter case, is given a number: "a/b (2).mkv".
QString distinctPath(const QString& path, QSet<QString>& taken)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot that starts a file name, or stands in a directory's name, begins no extension: a
    // second "a/.x" becomes "a/.x (2)".
    const qsizetype stemEnd = dot > path.lastIndexOf(u'/') + 1 ? dot : path.size();
    QString distinct = path;
    for (int number = 2; taken.contains(distinct.toLower()); ++number)
        distinct = path.left(stemEnd) + QString(" (%1)").arg(number) + path.mid(stemEnd);
    taken.insert(distinct.toLower());
    return distinct;
}

// False when the length is missing or reaches beyond the hashed pieces. Only a file with a path
// is listed; padding takes its room in the data, and a link none.
bool addEntry(TorrentMetainfo& metainfo, const QString& path, EntryKind kind,
              const BencodeNode& entry, QSet<QString>& taken)
{
    // Three pieces of 16384 bytes allow 49152 bytes in total.
    const std::int64_t hashedBytes =
        metainfo.pieceHashes.size() / kSha1Bytes * metainfo.pieceLength;
    const std::int64_t length =
        kind == EntryKind::Link ? 0 : entry["length"].integer().value_or(-1);
    // Subtracting on the right keeps a huge length from overflowing a sum; totalLength never
    // exceeds hashedBytes here.
    if (length < 0 || length > hashedBytes - metainfo.totalLength)
        return false;
    if (!path.isEmpty() && kind == EntryKind::File)
        metainfo.files.push_back({distinctPath(path, taken), metainfo.totalLength, length});
    metainfo.totalLength += length;
    return true;
}

bool addFiles(TorrentMetainfo& metainfo, const BencodeNode& info)
{
    QSet<QString> taken;
    // A torrent of a single file has no list; its length stands in the info dictionary itself and
    // its name serves as the path.
    if (!info["files"].isList())
        return addEntry(metainfo, metainfo.name, EntryKind::File, info, taken);
    // The order of the entries matters, as each call moves the offset for the next. The first bad
    // length stops the walk, and build then drops what was gathered. An entry that is no
    // dictionary is skipped and takes no room.
    return std::ranges::all_of(info["files"].items(), [&](const BencodeNode& entry) {
        const QStringList parts = partsOf(entry);
        return !entry.isDict()
               || addEntry(metainfo, sanitizeRelativePath(parts), kindOf(entry, parts), entry,
                           taken);
    });
}

std::optional<TorrentMetainfo> build(const BencodeNode& info, QByteArrayView raw)
{
    const QString name = info["name.utf-8"].text().value_or(info["name"].text().value_or(""));
    TorrentMetainfo metainfo{.name = sanitizeFileName(name),
                             .infoHash = sha1(raw),
                             .infoBytes = raw.toByteArray(),
                             .pieceLength = info["piece length"].integer().value_or(0),
                             .pieceHashes =
                                 info["pieces"].bytes().value_or(QByteArrayView()).toByteArray(),
                             .isPrivate = info["private"].integer() == 1};
    // The name is tested before cleaning, so a torrent with a file list may keep an empty cleaned
    // name. The bounds on the piece length also keep later divisions from dividing by zero.
    if (name.isEmpty() || metainfo.pieceLength <= 0 || metainfo.pieceLength > kMaxPieceLength)
        return std::nullopt;
    if (metainfo.pieceHashes.isEmpty() || metainfo.pieceHashes.size() % kSha1Bytes != 0)
        return std::nullopt;
    if (!addFiles(metainfo, info) || metainfo.files.empty())
        return std::nullopt;
    return metainfo;
}

}  // namespace

std::optional<TorrentMetainfo> TorrentMetainfo::fromTorrentBytes(QByteArrayView bytes)
{
    const BencodeNode root = BencodeNode::decode(bytes).value_or(BencodeNode());
    auto metainfo = build(root["info"], root["info"].raw());
    if (!metainfo)
        return std::nullopt;
    if (const auto announce = root["announce"].text())
        metainfo->trackers.append(*announce);
    // Tiers are flattened in order after the main tracker; removing duplicates keeps the first
    // occurrence.
    for (const BencodeNode& tier : root["announce-list"].items())
        metainfo->trackers.append(textsOf(tier));
    metainfo->trackers.removeDuplicates();
    return metainfo;
}

std::optional<TorrentMetainfo> TorrentMetainfo::fromInfoBytes(QByteArrayView bytes)
{
    // The hash covers all of the bytes, even those behind the dictionary, so comparing it with an
    // expected hash vouches for the whole input.
    return build(BencodeNode::decode(bytes).value_or(BencodeNode()), bytes);
}

std::optional<TorrentFile> TorrentMetainfo::mainFile() const
{
    const auto best = std::ranges::max_element(
        files, {}, [](const TorrentFile& file) { return std::pair(isVideo(file), file.length); });
    return best == files.end() ? std::nullopt : std::optional(*best);
}

std::int64_t TorrentMetainfo::pieceSizeAt(int index) const
{
    // With 100 bytes in pieces of 40, piece 2 has 20 bytes and piece 3, beyond the end, has 0.
    return std::clamp<std::int64_t>(totalLength - index * pieceLength, 0, pieceLength);
}

// The result is a view into pieceHashes and must not outlive it.
QByteArrayView TorrentMetainfo::pieceHashAt(int index) const
{
    ByteReader hashes(pieceHashes);
    hashes.skip(std::int64_t{index} * kSha1Bytes);
    return hashes.bytes(kSha1Bytes);
}

PieceRange TorrentMetainfo::piecesForRange(std::int64_t start, std::int64_t length) const
{
    // An empty range has no last byte, and the formula below would still name a piece for it. With
    // pieces of 40, 30 bytes from 30 on end at byte 59 and give pieces 0 up to 2.
    if (length < 1)
        return {};
    return {static_cast<int>(start / pieceLength),
            static_cast<int>((start + length - 1) / pieceLength + 1)};
}

QString shortHash(const QByteArray& infoHash)
{
    return QString::fromLatin1(infoHash.toHex().left(kShortHashDigits));
}

}  // namespace vl
