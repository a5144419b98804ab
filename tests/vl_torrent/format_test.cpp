/*
 * Covers the path from raw bytes to playable files: bencode values, magnet links, torrent metadata
 * and file names. The metadata tests build their input with torrentOf, whose defaults describe ten
 * pieces of 100 bytes, so offsets can be worked out by hand. One test reads a torrent made by
 * libtorrent instead.
 */
#include "made_torrent.h"
#include "support/test.h"
#include "vl_torrent/format/magnet_link.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

TEST(Bencode, DecodesValuesWithTheirPlaceInTheInput)
{
    // The keys are unsorted, "b" appears twice and "rest" follows the end. All of this is
    // accepted, and the later "b" wins.
    const BencodeNode root = must(BencodeNode::decode("d1:bi1e1:ali-42e0:e1:b4:spamerest"));
    EXPECT_EQ(root["a"].raw(), "li-42e0:e");
    EXPECT_EQ(root["a"].items()[0].integer(), -42);
    EXPECT_EQ(root["b"].text(), "spam");
    // Looking up a key in a string gives an empty node instead of a failure, so lookups can be
    // chained.
    EXPECT_EQ(root["b"]["c"].integer(), std::nullopt);
    // The encoder sorts the keys, so "a" comes out before "b".
    EXPECT_EQ(bencode::dict({{"b", bencode::integer(-1)}, {"a", bencode::list({"0:"})}}),
              "d1:al0:e1:bi-1ee");
}

TEST(Bencode, SaysWhatIsWrong)
{
    const std::pair<QByteArray, const char*> cases[] = {
        {"d1:a", "读到末尾但值还没结束"},
        {"12", "字符串长度没有冒号"},
        {"1x:a", "字符串长度不合法"},
        {"4:abc", "字符串声明长度超过实际字节"},
        {"9223372036854775807:a", "字符串声明长度超过实际字节"},
        {"i12", "整数没有结束符"},
        {"ie", "整数格式不对"},
        {"i9223372036854775808e", "整数格式不对"},
        {"li1e", "列表没有结束符"},
        {"d1:ai1e", "字典没有结束符"},
        {"di1ei2ee", "字典的键必须是字符串"},
        {"<html>", "看不懂的标记"},
        {QByteArray(65, 'l') + QByteArray(65, 'e'), "结构过于复杂"},
    };
    for (const auto& [input, message] : cases)
        EXPECT_THAT(BencodeNode::decode(input), FailsWith(message)) << input.toStdString();
}

TEST(MagnetLink, TakesTheFirstUsableHashAndEachTrackerOnce)
{
    const QByteArray hash = QByteArray::fromHex("c12fe1c06bba254a9dc9f519b335aa7c1367a88a");
    const auto link = MagnetLink::parse(
        " MAGNET:?xt=urn:btmh:1220&XT=URN:BTIH:YEX6DQDLXISUVHOJ6UM3GNNKPQJWPKEK&&tr=wss://a"
        "&tr=udp%3A%2F%2Fb%3A80&tr=udp://b:80&tr=https://c/announce%3Fk%3D1");
    EXPECT_EQ(link->infoHash, hash);
    EXPECT_THAT(link->trackers, ElementsAre("udp://b:80", "https://c/announce?k=1"));
    EXPECT_EQ(MagnetLink::parse("magnet:?xt=urn:btih:" + hash.toHex().toUpper())->infoHash, hash);
    // A hash that is too short leaves the link valid but without a hash. A different scheme gives
    // no link at all.
    EXPECT_FALSE(MagnetLink::parse("magnet:?xt=urn:btih:c12f")->infoHash);
    EXPECT_FALSE(MagnetLink::parse("http://a/?xt=urn:btih:" + hash.toHex()));
}

std::optional<TorrentMetainfo> torrentOf(const QByteArrayList& files,
                                         std::int64_t pieceLength = 100, int hashBytes = 200)
{
    // A hash takes 20 bytes, so 200 bytes describe ten pieces, or at most 1000 bytes of files.
    const QByteArray info = bencode::dict({{"name", bencode::bytes("pack")},
                                           {"piece length", bencode::integer(pieceLength)},
                                           {"pieces", bencode::bytes(QByteArray(hashBytes, 'h'))},
                                           {"files", bencode::list(files)}});
    // The list holds one tier with "b", an integer and "a", then a "c" outside a tier. The integer
    // and "c" are skipped, and "a" is already known from announce.
    return TorrentMetainfo::fromTorrentBytes("d8:announce1:a13:announce-listll1:bi1e1:ae1:ce4:info"
                                             + info + 'e');
}

TEST(TorrentMetainfo, PlaysTheLargestVideoAndKeepsItInsideItsFolder)
{
    const auto metainfo =
        torrentOf({fileEntry({".."}, 50), fileEntry({"disc.iso"}, 300),
                   fileEntry({"..", "/etc", "a\\b.MKV"}, 200), fileEntry({"other.mp4"}, 200)});
    // The image is larger but not a video, and of the two videos of 200 bytes the first wins. Its
    // path loses "..", and the slashes inside names become "_".
    EXPECT_EQ(metainfo->mainFile(), (TorrentFile{"_etc/a_b.MKV", 350, 200}));
    // The film covers bytes 350 to 549, so pieces 3 to 5, with 6 as the exclusive end. The files
    // add up to 750 bytes, which leaves 50 for piece 7.
    EXPECT_EQ(metainfo->piecesOf(*metainfo->mainFile()), (PieceRange{3, 6}));
    EXPECT_EQ(metainfo->pieceSizeAt(7), 50);
    EXPECT_THAT(metainfo->trackers, ElementsAre("a", "b"));
}

TEST(TorrentMetainfo, RefusesSizesThatDoNotAddUp)
{
    const QByteArray small = fileEntry({"a"}, 1);
    EXPECT_TRUE(torrentOf({fileEntry({"a"}, 1000)}));
    EXPECT_FALSE(torrentOf({fileEntry({"a"}, 1001)}));
    // The sum exceeds 64 bits, so it must be refused before the addition wraps. With -1, in the
    // next case, the total would look like 0.
    EXPECT_FALSE(torrentOf({small, fileEntry({"b"}, std::numeric_limits<std::int64_t>::max())}));
    EXPECT_FALSE(torrentOf({small, fileEntry({"b"}, -1)}));
    EXPECT_FALSE(torrentOf({small, "de"}));
    // A piece length of 0 would end in a division by zero. The next cases are one byte over 64 MiB
    // and a hash list that is not a multiple of 20.
    EXPECT_FALSE(torrentOf({small}, 0));
    EXPECT_FALSE(torrentOf({small}, (64 << 20) + 1));
    EXPECT_FALSE(torrentOf({small}, 100, 21));
}

TEST(TorrentMetainfo, PaddingAndLinksAreNoFilesAndNoTwoFilesShareAPath)
{
    // Padding is recognised by its attribute or its name. It is left out of the list but still
    // moves the offsets: 10 + 390 puts the film at 400, and 500 + 300 puts the subtitle at 800.
    const auto metainfo = torrentOf({
        fileEntry({"a.txt"}, 10),
        fileEntry({"x"}, 390, "p"),
        fileEntry({"film.ogv"}, 100),
        fileEntry({".pad", "300"}, 300),
        fileEntry({"sub", "film.srt"}, 50),
        fileEntry({"sub", "_____padding_file_0_"}, 150),
        fileEntry({"film link.ogv"}, 0, "l"),
        fileEntry({"sub", "Film.srt"}, 0),
        fileEntry({"sub", "film (2).srt"}, 0),
        fileEntry({"notes"}, 0),
        fileEntry({"notes"}, 0),
    });
    ASSERT_TRUE(metainfo);
    EXPECT_THAT(metainfo->files,
                ElementsAre(TorrentFile{"a.txt", 0, 10}, TorrentFile{"film.ogv", 400, 100},
                            TorrentFile{"sub/film.srt", 800, 50},
                            TorrentFile{"sub/Film (2).srt", 1000, 0},
                            TorrentFile{"sub/film (2) (2).srt", 1000, 0},
                            TorrentFile{"notes", 1000, 0}, TorrentFile{"notes (2)", 1000, 0}));
    EXPECT_EQ(metainfo->mainFile(), metainfo->files[1]);
    EXPECT_EQ(metainfo->totalLength, 1000);
}

// As a common maker writes it: each file begins a piece, after padding marked in the BEP 47 way.
TEST(TorrentMetainfo, TorrentWithAlignedFilesPlaysItsFilm)
{
    const TempFolder folder;
    folder.write("pack/a.txt", QByteArray(1000, 'a'));
    folder.write("pack/film.ogv", QByteArray(20'000, 'f'));
    folder.write("pack/z.srt", QByteArray(500, 'z'));
    const QString script = R"(
import libtorrent as lt, os, sys
folder = sys.argv[1]
files = lt.file_storage()
for name in sorted(os.listdir(folder + "/pack")):
    files.add_file("pack/" + name, os.path.getsize(folder + "/pack/" + name))
torrent = lt.create_torrent(files, 32768, lt.create_torrent.v1_only | lt.create_torrent.canonical_files)
lt.set_piece_hashes(torrent, folder)
sys.stdout.buffer.write(lt.bencode(torrent.generate()))
)";
    const QByteArray bytes = runTool("/usr/bin/python3", {"-c", script, folder.path()});
    // Without a padding entry in the bytes the offsets below would prove nothing about padding.
    ASSERT_TRUE(bytes.contains("4:attr1:p"));
    const auto metainfo = TorrentMetainfo::fromTorrentBytes(bytes);
    ASSERT_TRUE(metainfo);
    // With pieces of 32,768 bytes, the film ends at 52,768 and padding fills up to 65,536.
    EXPECT_THAT(metainfo->files,
                ElementsAre(TorrentFile{"a.txt", 0, 1000}, TorrentFile{"film.ogv", 32768, 20'000},
                            TorrentFile{"z.srt", 65536, 500}));
    EXPECT_EQ(metainfo->mainFile(), metainfo->files[1]);
}

TEST(TorrentFileName, FitsAnyDisk)
{
    EXPECT_EQ(sanitizeFileName(" a<b>\n.mkv"), "a_b_.mkv");
    EXPECT_EQ(sanitizeFileName("name. . ."), "name");
    // The name is cut to 120 UTF-16 units and the extension survives: 116 + 4.
    EXPECT_EQ(sanitizeFileName(QString(200, 'a') + ".mkv"), QString(116, 'a') + ".mkv");
    // Here the UTF-8 length decides: 78 characters of 3 bytes and the extension make 238, and one
    // more would pass 240.
    EXPECT_EQ(sanitizeFileName(QString("影").repeated(100) + ".mkv"),
              QString("影").repeated(78) + ".mkv");
    // An emoji takes two units, so 59 of them and the "a" make 119. A cut at 120 would split a
    // surrogate pair.
    EXPECT_EQ(sanitizeFileName('a' + QString("😀").repeated(100)),
              'a' + QString("😀").repeated(59));
}

}  // namespace
}  // namespace vl::test
