/*
 * Covers what happens around opening an online video: quality choices, size and pace texts, the
 * subtitle to load first, and the switch to another line when a stream does not start. The first
 * tests call plain functions with tables. The session tests serve subtitles and a stalled stream
 * from a local server and read the outcome from the timeline and the notices. Subtitle choice has
 * two stages: pickOpeningSubtitle ranks the candidates, and loadOpeningSubtitles decides whether
 * the winner may replace the current track.
 */
#include "support/http_server.h"
#include "vantrel_player/library/ids.h"
#include "vantrel_player/player/online/download_dialog.h"
#include "vantrel_player/player/online/opening_subtitle.h"
#include "vantrel_player/player/online/slow_start_watch.h"
#include "vantrel_player/session/session_fixture.h"
#include "vl_async/waiting.h"

namespace vl::test {
namespace {

TEST(Qualities, OneOptionForEachLabelTheBestFirst)
{
    const std::vector<PlaybackVideoTrack> tracks{
        {.id = "1", .width = 1280, .height = 536, .bitrate = 1'000'000},
        {.id = "2", .codec = "h264", .width = 1280, .height = 720, .bitrate = 2'000'000},
        {.id = "3", .isDefault = true},
        {.id = "4", .width = 1920, .height = 800, .bitrate = 12'000'000}};
    // Tracks 1 and 2 are both 1280 wide and share the label 720P. Track 2 stands for them, and is
    // marked as current although track 1 is the one playing. The wide 1920 by 800 picture still
    // counts as 1080P.
    const std::vector<PlaybackQualityOption> expected{{"4", "1080P", "12 Mbps", false},
                                                      {"2", "720P", "2.0 Mbps · H264", true},
                                                      {"3", "档位 3", "默认", false}};
    EXPECT_EQ(resolveQualityOptions("1", tracks, {{.height = 360}}), expected);
    // A single track leaves nothing to choose between, so no options are offered.
    EXPECT_TRUE(resolveQualityOptions("1", {tracks[0]}, {}).empty());
}

TEST(OnlineTexts, IdsSizesAndPaces)
{
    EXPECT_EQ(onlineMediaId(" a "), "u_e40c292c");
    // Decimals go from 10 upwards in MB. The unit is chosen before rounding, so 1023.96 becomes
    // 1024 MB and not 1.0 GB, while 12636 / 1024 gives 12.3 GB.
    const std::pair<double, QString> sizes[] = {
        {0, "0 MB"}, {1.5, "1.5 MB"}, {15.2, "15 MB"}, {1023.96, "1024 MB"}, {12636, "12.3 GB"}};
    for (const auto& [megabytes, text] : sizes)
        EXPECT_EQ(formatCacheBytes(std::llround(megabytes * kMiB)), text);
    EXPECT_EQ(paceText(512, 59 * 512), "512 B/s · 约剩 59 秒");
    // 61 seconds are rounded up to 2 minutes, so the estimate does not promise too little.
    EXPECT_EQ(paceText(kMiB, 61 * kMiB), "1.0 MB/s · 约剩 2 分钟");
}

TEST(OpeningSubtitle, BothLanguagesBeatThePagesChoiceAndOthersAreLeft)
{
    const SubtitleCandidate english{.url = "a", .language = "en", .isBest = true};
    const SubtitleCandidate both{.url = "b", .containsLanguages = {"en", "zh-Hans"}};
    EXPECT_EQ(pickOpeningSubtitle({english, both}, "en", "zh-Hans")->label, "英语 + 简体中文");
    EXPECT_FALSE(pickOpeningSubtitle({english}, "ja", "zh-Hans"));
}

TEST(OpeningSubtitle, TiesGoToThePagesChoiceThenTheSurerMatchThenTheFewerLanguages)
{
    const SubtitleCandidate plain{.url = "plain", .language = "en"};
    const struct {
        SubtitleCandidate other;
        const char* expected;
    } ties[] = {
        {{.url = "best", .language = "en", .isBest = true}, "best"},
        {{.url = "surer", .language = "en", .matchConfidence = 0.5}, "surer"},
        {{.url = "wider", .containsLanguages = {"en", "fr"}}, "plain"},
    };
    // Each pair is tried in both orders, so that a winner cannot owe its place to coming first.
    for (const auto& [other, expected] : ties) {
        EXPECT_EQ(pickOpeningSubtitle({plain, other}, "en", "en")->url, expected);
        EXPECT_EQ(pickOpeningSubtitle({other, plain}, "en", "en")->url, expected);
    }
    const SubtitleCandidate user{.url = "user", .language = "zh-CN", .isBest = true};
    // A match for the first language beats the page's own choice in the second. The next check
    // shows that zh-CN does satisfy zh-Hans.
    EXPECT_EQ(pickOpeningSubtitle({user, plain}, "en", "zh-Hans")->url, "plain");
    EXPECT_EQ(pickOpeningSubtitle({user}, "en", "zh-Hans")->label, "简体中文");
}

TEST_F(Session, AProposedSubtitleTakesThePlaceOnlyOfATrackThatIsNoBetter)
{
    HttpServer site;
    // The same text is served at each address, so the source address is what tells the tracks
    // apart.
    for (const char* name : {"/en.srt", "/other-en.srt", "/both.srt"})
        site.answer(name, kCues);
    const SubtitleCandidate english{.url = site.url("/en.srt"), .language = "en"};
    const auto current = [&] {
        const auto& track = session->timeline().track();
        return track ? track->sourceUri.value_or("") : QString("off");
    };

    open(filmWithCues());
    const QString sidecar = current();
    await(loadOpeningSubtitles(session.get(), {english}));
    EXPECT_EQ(current(), sidecar);

    session->subtitles().disableSubtitle();
    await(loadOpeningSubtitles(session.get(), {english}));
    EXPECT_EQ(current(), english.url);

    // A track from an address gives way to a bilingual one, not to another in its language.
    await(loadOpeningSubtitles(session.get(),
                               {{.url = site.url("/other-en.srt"), .language = "en"}}));
    EXPECT_EQ(current(), english.url);
    const SubtitleCandidate both{.url = site.url("/both.srt"), .containsLanguages = {"en", "zh"}};
    await(loadOpeningSubtitles(session.get(), {both}));
    EXPECT_EQ(current(), both.url);
    EXPECT_EQ(session->timeline().track()->displayName, "英语 + 简体中文");

    // This address has no answer set up, so loading fails. The bilingual track has to stay, with
    // exactly one notice about the failure.
    await(loadOpeningSubtitles(
        session.get(),
        {{.url = site.url("/gone.srt"), .language = "fr", .containsLanguages = {"en", "zh"}}}));
    EXPECT_EQ(current(), both.url);
    EXPECT_TRUE(notices.filter("最佳字幕加载失败：").size() == 1);
}

TEST_F(Session, AStreamThatDoesNotStartMovesOnToTheFirstLineThatOpens)
{
    HttpServer site;
    // The reply is held back for an hour, far longer than the limits below, so playback cannot
    // begin during the test.
    site.route("/stuck.mp4", [](HttpExchange*) { return sleep(1h); });
    const OnlineRequest stuck{.address = site.url("/stuck.mp4")};
    session = must(await(PlayerSessionController::create(
        services.get(), must(await(services->mediaLibrary->openOnline(stuck))))));
    // The first line has no address and fails to open, so the watch must go on to the second. The
    // line is taken by value because a coroutine may outlive a referenced argument.
    AlternativeLines alternatives{{{}, {.mediaUri = "second"}, {.mediaUri = "third"}},
                                  [](FinderLine line) -> Task<Result<OpenedMedia>> {
                                      if (!line.mediaUri)
                                          co_return Err(ParseFailure("no address"));
                                      co_return OpenedMedia{.playableUri = *line.mediaUri};
                                  }};
    const SlowStartLimits limits{1ms, 2ms};
    EXPECT_EQ(await(watchSlowStart(session.get(), &alternatives, limits))->playableUri, "second");
    // Lines that were tried are taken off the list, leaving "third" for a later attempt.
    EXPECT_EQ(alternatives.lines.size(), 1u);

    // With no line left that opens, the watch returns nothing and leaves a notice instead.
    alternatives.lines = {{}};
    EXPECT_FALSE(await(watchSlowStart(session.get(), &alternatives, limits)));
    EXPECT_EQ(session->latestNotice()->text,
              "这几条线路都太慢，先让它存一点，或者回网页另选一条。");
}

}  // namespace
}  // namespace vl::test
