/*
 * Checks, from tables, which title a library entry shows and which site label an address gets. The
 * title is taken from the given name, then the stored one, then the address, and the label from
 * comparing the address with the configured endpoints. Those endpoints come from environment
 * variables, so the second test replaces them and has to remove them again before later tests run.
 */
#include "vantrel_player/library/media_name.h"

#include "support/test.h"
#include "vl_core/endpoints.h"

namespace vl::test {
namespace {

TEST(MediaName, KeepsWhatNamesTheFilmAndFallsBackToTheSite)
{
    struct Case {
        QString name;
        QString stored;
        QString uri;
        QString expected;
    };
    // Runs of blanks collapse, as in the second row, and a bare file name from a web address
    // yields to the host, while a magnet or a local torrent keeps its name.
    const Case cases[] = {
        {"老友记 第1集_高清完整版视频在线观看_腾讯视频", "", "https://v.qq.com/x", "老友记 第1集"},
        {"The  Pilot_高清 HD", "Old name", "https://a.test/x", "The Pilot"},
        {"YouTube", "Old name", "https://a.test/x", "Old name"},
        {"海量视频等你来", "bilibili", "https://m.bilibili.com/x", "哔哩哔哩"},
        {"my film.mp4", "", "https://cdn.a.test/my%20film.mp4", "cdn.a.test"},
        {"0123456789abcdef0123.mp4", "", "https://a.test/x", "a.test"},
        {"Big Film", "", "magnet:?xt=urn:btih:00", "Big Film"},
        {"种子 1.torrent", "", "/films/种子 1.torrent", "种子 1.torrent"},
        {"", "", "C:\\films\\a.torrent", "a.torrent"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(preferredDisplayName(c.name, c.stored, c.uri), c.expected);
}

TEST(MediaName, TellsSitesWithoutADomainApartByPort)
{
    // The last two parts of 127.0.0.1 and 10.0.0.1 are not a domain the two have in common.
    qputenv(endpoints::kOwnSite.variable, "http://127.0.0.1:1/");
    qputenv(endpoints::kTencentVideo.variable, "http://10.0.0.1/");
    qputenv(endpoints::kIqiyi.variable, "http://localhost:2/");
    // Upper case and the explicit 443 must not matter, so plain https on localhost matches. With
    // http the same 443 is no default port, stays part of the site and matches nothing.
    qputenv(endpoints::kYouku.variable, "HTTPS://LocalHost:443");
    const struct {
        QString uri;
        std::optional<QString> site;
    } cases[] = {
        {"http://127.0.0.1:1/play/1", "Vantrel"},
        {"http://127.0.0.1:8000/show/index.m3u8", std::nullopt},
        {"https://127.0.0.1/show/index.m3u8", std::nullopt},
        {"http://10.0.0.1/x.mp4", "腾讯视频"},
        {"http://192.168.0.1/x.mp4", std::nullopt},
        {"http://LocalHost:2/x", "爱奇艺"},
        {"http://localhost:3/x", std::nullopt},
        {"https://www.iqiyi.com/x", std::nullopt},
        // A scheme's own port is no port.
        {"http://10.0.0.1:80/x.mp4", "腾讯视频"},
        {"http://10.0.0.1:/x.mp4", "腾讯视频"},
        {"https://localhost/x", "优酷"},
        {"https://user@localhost:0443/x", "优酷"},
        {"http://localhost:443/x", std::nullopt},
        {"https://10.0.0.1:80/x.mp4", std::nullopt},
        {"magnet:?xt=urn:btih:00", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(siteLabelFor(c.uri), c.site) << c.uri.toStdString();
    EXPECT_EQ(preferredDisplayName("index.m3u8", "", "http://127.0.0.1:8000/show/index.m3u8"),
              "127.0.0.1");
    // The checks above use EXPECT, which carries on after a mismatch, so the variables are removed
    // even then.
    for (const Endpoint& site :
         {endpoints::kOwnSite, endpoints::kTencentVideo, endpoints::kIqiyi, endpoints::kYouku})
        qunsetenv(site.variable);
}

}  // namespace
}  // namespace vl::test
