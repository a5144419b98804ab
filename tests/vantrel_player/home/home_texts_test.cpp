/*
 * Checks the short texts and decisions of the home page with plain values: whether clipboard text
 * is offered for opening, how sizes and cache badges read, and which details stand under a recent
 * entry.
 */
#include "support/test.h"
#include "vantrel_player/home/home_recents_section.h"
#include "vantrel_player/home/quick_open_bar.h"
#include "vl_core/readable_size.h"

namespace vl::test {
namespace {

TEST(HomeTexts, TheClipboardIsOfferedOnlyWhenItHoldsOneLinkOrMediaPath)
{
    const QString longLink = "https://example.com/" + QString(2048 - 20, 'a');
    ASSERT_EQ(longLink.size(), 2048);
    const std::pair<QString, bool> cases[] = {
        {longLink, true},
        {longLink + 'a', false},
        {"https://example.com/film.mp4\nhttps://example.com/other.mp4", false},
        {"WWW.Example.com/film", true},
        {"MAGNET:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567", true},
        {"vantrel-netdrive://aliyun/f1?name=a.mkv", true},
        {"ftp://example.com/film.mp4", false},
        {R"(D:\Films\Night Train.MKV)", true},
        {"/home/me/Night Train.mkv", true},
        {R"(D:\Films\notes.txt)", false},
        {"Night Train", false},
    };
    for (const auto& [text, offered] : cases)
        EXPECT_EQ(QuickOpenBar::looksLikeClipboardInput(text), offered) << text.toStdString();
}

TEST(HomeTexts, SizesKeepTheirUnitsAtTheBoundaries)
{
    // The unit is chosen by the bytes before rounding: 1048575 is still below a megabyte, so it
    // reads "1024 KB" and not "1.0 MB".
    const std::pair<std::int64_t, QString> sizes[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1048575, "1024 KB"},
        {1048576, "1.0 MB"},
        {1073741823, "1024.0 MB"},
        {1073741824, "1.00 GB"},
        {5 * kGiB / 2, "2.50 GB"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_EQ(readableSize(bytes), text) << bytes;

    // Without cache information, or with no bytes cached, there is no badge, whatever the fraction
    // says.
    EXPECT_EQ(cacheBadgeLabel(std::nullopt), std::nullopt);
    EXPECT_EQ(cacheBadgeLabel(CachedMediaInfo{.key = "k", .bytes = 0, .fraction = 0.5}),
              std::nullopt);
    // The fraction 0.404 reads as 40%. The badge has fewer decimals than readableSize, which would
    // end in "120.0 MB".
    EXPECT_EQ(cacheBadgeLabel(CachedMediaInfo{.key = "k", .bytes = 120 * kMiB, .fraction = 0.404}),
              "已缓存 40% · 120 MB");
    // A complete entry drops the percentage.
    EXPECT_EQ(cacheBadgeLabel(CachedMediaInfo{
                  .key = "k", .bytes = 3 * kGiB / 2, .fraction = 1, .complete = true}),
              "已缓存 1.5 GB");
}

TEST(HomeTexts, ARecentEntryTellsOnlyWhatItKnowsOfItsProgressAndItsSite)
{
    const MediaRef local{.id = "m", .displayName = "film.mkv", .lastKnownPath = "/films/film.mkv"};
    MediaRef known = local;
    known.duration = 100s;
    const MediaRef online{.id = "o",
                          .displayName = "Night Train",
                          .lastKnownPath = "https://video.example.com/night.m3u8",
                          .duration = 100s};
    MediaRef namedAfterHost = online;
    namedAfterHost.displayName = "video.example.com";

    // A position of zero says nothing worth showing, even when the duration is known.
    EXPECT_EQ(recentDetailLine(known, 0s), "");
    EXPECT_EQ(recentDetailLine(local, 42s), "00:42");
    EXPECT_EQ(recentDetailLine(known, 42s), "00:42 / 01:40");
    EXPECT_EQ(recentDetailLine(online, 42s), "00:42 / 01:40  ·  video.example.com");
    EXPECT_EQ(recentDetailLine(online, std::nullopt), "video.example.com");
    // The site is left out when the entry is already named after it, which leaves an empty line
    // here.
    EXPECT_EQ(recentDetailLine(namedAfterHost, std::nullopt), "");
}

}  // namespace
}  // namespace vl::test
