/*
 * Follows a subtitle from a film's file name to its decoded text: the name is parsed into a title,
 * the film is hashed, the sources are searched, and the chosen result is downloaded and unpacked.
 * The parser, the hash and the archive reader are tested alone first. The Finder fixture then
 * joins them to local services that record each request, so a test can check both what came back
 * and what was asked.
 */
#include "vl_subtitle_online/subtitle_finder.h"

#include "support/subtitle_services.h"
#include "support/test.h"
#include "vl_core/endpoints.h"
#include "vl_subtitle_online/movie_hash.h"
#include "vl_subtitle_online/subtitle_archive.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

TEST(MediaTitle, IsReadFromAFileName)
{
    // A number that looks like a year may belong to the title. 1917 stays because nothing else
    // would be left, and with two candidates the later one is the year: 2001 A Space Odyssey,
    // 1968. A year may also follow the title without a separator, as in 流浪地球2019.
    const std::pair<const char*, MediaTitle> cases[] = {
        {"The.Hill.2023.1080p.WEB-DL.x264-GRP.mkv", {"The Hill", 2023}},
        {"The Hill (2023) [2160p].mp4", {"The Hill", 2023}},
        {"1917.mkv", {"1917"}},
        {"2001.A.Space.Odyssey.1968.BluRay.mkv", {"2001 A Space Odyssey", 1968}},
        {"Blade Runner 2049", {"Blade Runner 2049"}},
        {"Spider-Man_720p.avi", {"Spider-Man"}},
        {"Doctor.Who.2005.S03E10.Blink.HDTV.mkv", {"Doctor Who", 2005, 3, 10}},
        {"Friends - 1x02 - The One.mkv", {"Friends", {}, 1, 2}},
        {"[Group] Some Show - 07 [1080p].mkv", {"Some Show", {}, {}, 7}},
        {"【字幕组】老友记 第2季 第15集.mp4", {"老友记", {}, 2, 15}},
        {"流浪地球2019.中英双字.mp4", {"流浪地球", 2019}},
        {"[The Hill].mkv", {"The Hill"}},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_TRUE(MediaTitle::parse(name) == expected) << name;
}

TEST(MovieHash, SumsTheLengthAndBothEndsOfAFileOrAnAddress)
{
    // The hash is the length plus the little-endian 64-bit words of the first and last 64 KiB,
    // modulo 2^64. Here the first word is all ones and adds -1, and the 2 in the second byte of
    // the last word adds 0x200: 0x30000 - 1 + 0x200 = 0x301ff.
    QByteArray film(0x30000, '\0');
    film.replace(0, 8, QByteArray(8, '\xff'));  // the sum wraps
    film[0x18000] = 9;                          // in neither end
    film[0x30000 - 7] = 2;
    const TempFolder folder;
    HttpServer server;
    server.serveFolder(folder.path());
    server.answer("/no-ranges.mkv", film);
    VlHttpClient client;

    EXPECT_EQ(await(movieHashOfFile(folder.write("film.mkv", film))), "00000000000301ff");
    EXPECT_EQ(await(movieHashOfAddress(&client, server.url("/film.mkv"))), "00000000000301ff");
    // One byte less than two full ends of 64 KiB gives no hash, and neither does a server that
    // ignores range requests.
    EXPECT_FALSE(await(movieHashOfFile(folder.write("short.mkv", film.left(0x1ffff)))));
    EXPECT_FALSE(await(movieHashOfAddress(&client, server.url("/no-ranges.mkv"))));
}

TEST(SubtitleArchive, GivesTheWantedSubtitle)
{
    const TempFolder folder;
    EXPECT_EQ(must(unpackSubtitle(runTool("gzip", {"-c", folder.write("a", "text")}))), "text");
    // The longest entry with a subtitle extension wins, whatever the extension's case. The text
    // file and the "._" entry are longer but do not count, so "whole" beats "few".
    EXPECT_EQ(must(unpackSubtitle(zipOf({{"read me.txt", "the longest of all"},
                                         {"._film.srt", "longer than the film's"},
                                         {"forced.srt", "few"},
                                         {"film.ASS", "whole"}}))),
              "whole");
    const QByteArray season = zipOf({{"Show.S01E01.srt", "the first"}, {"Show.S01E02.srt", "two"}});
    // With an episode given, its number decides and length does not. A missing episode is an
    // error, not a reason to hand out another one.
    EXPECT_EQ(must(unpackSubtitle(season, 2)), "two");
    EXPECT_THAT(unpackSubtitle(season, 3), FailsWith("压缩包里没有这一集的字幕"));
    EXPECT_THAT(unpackSubtitle(zipOf({{"a.exe", "x"}})), FailsWith("压缩包里没有可用的字幕文件"));
}

TEST(SubtitleArchive, RefusesWhatIsDamagedOrTooLarge)
{
    const TempFolder folder;
    const QByteArray huge(kMaxSubtitleBytes + 1, 'a');
    const QByteArray bomb = zipOf({{"a.srt", huge}});
    // The bytes are 0x800001 in little-endian order, one more than 8 MiB, and become 1. The limit
    // must therefore hold for what is really unpacked, not for the size an entry declares. The
    // explicit lengths keep the zero bytes in the views.
    const QByteArray understated = QByteArray(bomb).replace(QByteArrayView("\x01\0\x80\0", 4),
                                                            QByteArrayView("\x01\0\0\0", 4));
    for (const QByteArray& bad :
         {bomb, understated, bomb.left(40), runTool("gzip", {"-c", folder.write("a", huge)})})
        EXPECT_THAT(unpackSubtitle(bad), FailsWith("字幕压缩包已损坏或过大"));
}

class Finder : public testing::Test {
protected:
    Finder()
    {
        finder.setKey(kOpenSubtitlesSource, SubtitleServices::kOpenSubtitlesKey);
        finder.setKey(kSubdlSource, SubtitleServices::kSubdlKey);
    }

    Result<RemoteSubtitles> search(const QString& name = "The.Hill.2023.1080p.WEB-DL.mkv")
    {
        return await(finder.search({MediaTitle::parse(name), name, "0a1b", {"en", "ze", "zh"}}));
    }

    static QStringList namesOf(const RemoteSubtitles& results)
    {
        QStringList names;
        for (const RemoteSubtitle& result : results)
            names.append(result.fileName);
        return names;
    }

    // The order of these members matters: services encodes text while it is constructed, and
    // finder refers to client, so finder has to be destroyed first.
    const QString text = "1\n00:00:01,000 --> 00:00:02,000\n我们今天去看电影，好不好？\n";
    SubtitleServices services{*PlatformCharsetEncoder::encode("GB18030", text)};
    VlHttpClient client;
    SubtitleFinder finder{client};
};

TEST_F(Finder, RanksTheResultsOfAllSourcesAndDownloadsEach)
{
    const RemoteSubtitles results = must(search());
    EXPECT_THAT(namesOf(results),
                ElementsAre("The.Hill.exact.srt", "the-hill-2023-english-yify-31.srt",
                            "The.Hill.popular.srt", "The.Hill.machine.srt", "the-hill-zh.zip"));
    // The last request carries a single language although three were wanted, and the title goes
    // out in lower case.
    EXPECT_EQ(services.requestsFor("/open/api/v1/subtitles").back().target,
              "/open/api/v1/subtitles?languages=zh-cn&moviehash=0a1b&query=the+hill&year=2023");

    // The services send GB18030 bytes, so equal text shows that each download was decoded as well
    // as unpacked.
    for (const RemoteSubtitle& result : results)
        EXPECT_EQ(must(await(finder.download(result))).text, text);
    EXPECT_EQ(services.requestsFor("/open/api/v1/download")[0].body, R"({"file_id":13})");
    // The link to the file itself is fetched without the key.
    EXPECT_FALSE(services.requestsFor("/open/file")[0].header("Api-Key"));
}

TEST_F(Finder, AnOutsideServiceCannotSendADownloadToThisMachine)
{
    qputenv(endpoints::kOpenSubtitles.variable, "http://subtitles.test/open");
    const OutsideHosts outside(services.port());
    const RemoteSubtitles results = must(search());
    const auto open = std::ranges::find(results, kOpenSubtitlesSource, &RemoteSubtitle::source);
    ASSERT_NE(open, results.end());
    // The service now counts as an outside one, so its link to this machine is treated as if no
    // link had been given, and the file is not requested.
    EXPECT_TRUE(await(finder.download(*open)).error().message.endsWith("：没有给出下载地址"));
    EXPECT_TRUE(services.requestsFor("/open/file").empty());
}

TEST_F(Finder, AsksForAnEpisodeWhereThereAreSeries)
{
    EXPECT_EQ(must(search("The Hill S02E05")).back().episode, 5);
    EXPECT_TRUE(services.requestsFor("/subdl/api/v1/subtitles")[0].target.endsWith(
        "type=tv&languages=EN&subs_per_page=30&season_number=2&episode_number=5"));
    // This source is not asked at all when the name holds an episode.
    EXPECT_TRUE(services.requestsFor("/yify/ajax/search/").empty());
}

TEST_F(Finder, TellsOfFailuresOnlyWhenNothingWasFoundAndNeverOfKeys)
{
    finder.setKey(kOpenSubtitlesSource, "wrong");
    services.answer("/yify/ajax/search/", "<html>Just a moment…</html>");
    // Two sources fail here, yet one result is enough for the search to succeed without mentioning
    // them.
    EXPECT_THAT(namesOf(must(search())), ElementsAre("the-hill-zh.zip"));

    // The service quotes the key percent-encoded, so the message has to mask that form too.
    services.answer("/subdl/api/v1/subtitles", R"({"error": "bad key subdl%2Bsecret"})");
    EXPECT_THAT(search(),
                FailsWith("在线字幕检索失败。OpenSubtitles：key 无效或已过期；"
                          "SubDL：检索被拒绝（bad key <key>）；YIFY：返回的内容无法识别"));

    qputenv(endpoints::kYifySubtitles.variable, kDeadAddress.toUtf8());
    EXPECT_TRUE(search().error().message.endsWith("YIFY：服务器拒绝了连接（127.0.0.1）"));
}

}  // namespace
}  // namespace vl::test
