#include "vantrel_player/library/media_name.h"

#include "support/test.h"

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

}  // namespace
}  // namespace vl::test
