/*
 * Takes the online subtitle panel from a failed search to a downloaded and aligned subtitle. The
 * film and the served subtitle are built from one list of lines, so the offset that the alignment
 * finds can be checked against the shift given to the subtitle.
 */
#include "journeys/player_journey.h"
#include "support/subtitle_services.h"

namespace vl::test {
namespace {

using OnlineSubtitleJourney = PlayerJourney;

TEST_F(OnlineSubtitleJourney, AResultIsFoundDownloadedAndAligned)
{
    const auto dialogue = dialogueOf(100s);
    // The 4 s given here must come back as an offset of -4, within 0.05 s.
    SubtitleServices online(timedSrtOf(dialogue, 4s));
    online.answer("/yify/ajax/search/", {}, 503);
    startPaused(makeTalk(folder, "talk.mkv", dialogue));
    // Needs a loaded track, so it is first called after the download.
    const auto offset = [&] { return toSeconds(session().timeline().track()->offset); };

    click("字幕");
    click("在线字幕");
    EXPECT_TRUE(appears("在线字幕检索失败。YIFY：对方返回 HTTP 503"));
    screenshot("online-subtitles-failed");
    click("字幕源与语言");
    click("例如 The Hill 2023");
    type("The Hill 2023");
    screenshot("online-subtitles-form");
    click("OpenSubtitles 个人设置里申请");
    type(SubtitleServices::kOpenSubtitlesKey);
    click("保存并重新搜索");
    EXPECT_TRUE(appears("匹配影片 The Hill (2023) · 3 条"));
    EXPECT_TRUE(appears("OpenSubtitles · The.Hill.2023.DVDRip · 下载 1.2 万 · 评分 8.5 · "
                        "23.976 fps · 含音效描述"));
    screenshot("online-subtitles-results");

    click("The.Hill.popular.srt");
    ASSERT_TRUE(appears("校准值已保存，可在字幕列表里微调或复原"));
    EXPECT_EQ(session().timeline().cues().size(), dialogue.size());
    EXPECT_NEAR(offset(), -4, 0.05);
    screenshot("online-subtitles-aligned");

    // The offset returns to exactly 0 first, so the -4 that follows is a new result and not the
    // one left by the download.
    click("复原");
    EXPECT_TRUE(disappears("复原"));
    EXPECT_TRUE(disappears("校准值已保存，可在字幕列表里微调或复原"));
    EXPECT_EQ(offset(), 0);
    click("自动对齐");
    EXPECT_TRUE(appears("复原"));
    EXPECT_NEAR(offset(), -4, 0.05);
    screenshot("online-subtitles-aligned-again");
}

}  // namespace
}  // namespace vl::test
