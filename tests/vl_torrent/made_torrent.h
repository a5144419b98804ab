/*
 * Builds a small multi-file torrent in memory, so tests get content and metadata that match
 * without any network. The constructor fills `data`, hashes it piece by piece, then sends the
 * bencoded info dictionary through the real parser into `metainfo`. The file lengths must add up
 * to the size of `data`: 40,000 + 240,000 + 30,000 = 310,000.
 */
#pragma once

#include "vl_torrent/format/bencode.h"
#include "vl_torrent/format/torrent_metainfo.h"

#include <QRandomGenerator>

namespace vl::test {

// With `attributes` such as "p" for padding or "l" for a link.
inline QByteArray fileEntry(const QByteArrayList& path, std::int64_t length,
                            const QByteArray& attributes = {})
{
    QByteArrayList parts;
    std::ranges::transform(path, std::back_inserter(parts), bencode::bytes);
    // The map sorts its keys, as bencoding demands, so "attr" can be added last and still come out
    // first.
    std::map<QByteArray, QByteArray> entry{{"length", bencode::integer(length)},
                                           {"path", bencode::list(parts)}};
    if (!attributes.isEmpty())
        entry["attr"] = bencode::bytes(attributes);
    return bencode::dict(entry);
}

// Ten pieces of two blocks. The video begins inside piece 1 and ends inside piece 8.
struct MadeTorrent {
    static constexpr std::int64_t kPieceLength = 32768;
    static constexpr std::int64_t kVideoOffset = 40'000;
    static constexpr std::int64_t kVideoLength = 240'000;

    MadeTorrent()
    {
        // The fixed seed gives the same bytes, and so the same info hash, on every run.
        QRandomGenerator random(1);
        std::ranges::generate(data, [&] { return static_cast<char>(random()); });
        QByteArray hashes;
        for (int index = 0; index < 10; ++index)
            hashes += sha1(piece(index));
        const QByteArray files = bencode::list({fileEntry({"a.txt"}, kVideoOffset),
                                                fileEntry({"sub", "电影 1.mkv"}, kVideoLength),
                                                fileEntry({"z.txt"}, 30'000)});
        metainfo = TorrentMetainfo::fromInfoBytes(
                       bencode::dict({{"name", bencode::bytes("pack")},
                                      {"piece length", bencode::integer(kPieceLength)},
                                      {"pieces", bencode::bytes(hashes)},
                                      {"files", files}}))
                       .value();
    }

    // `mid` clips at the end of the data: piece 9 starts at 294,912 and holds just 15,088 bytes.
    QByteArray piece(int index) const { return data.mid(index * kPieceLength, kPieceLength); }
    QByteArray video() const { return data.mid(kVideoOffset, kVideoLength); }

    QByteArray data{310'000, Qt::Uninitialized};
    TorrentMetainfo metainfo;
};

}  // namespace vl::test
