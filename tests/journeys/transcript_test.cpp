/*
 * Uses the transcript beside a paused film for following playback, searching, looking words up and
 * merging cues. The subtitles come from srtOf(), where cue n (from 0) runs from 4n + 1 s to 4n + 4
 * s, and the times in the tests build on that. Clicks and drags on words go through the positions
 * of their boxes in the drawn line.
 */
#include "journeys/transcript_journey.h"
#include "vantrel_player/player/study/word_lookup_sheet.h"

namespace vl::test {
namespace {

using Transcript = TranscriptJourney;

TEST_F(Transcript, FollowsPlaybackUntilScrolledAndSearchesEveryCue)
{
    QStringList texts;
    // Cues 700, 2700 and 4700 get the two-line text, so the search has three matches far apart.
    for (int index = 0; index < 5000; ++index)
        texts << QString(index % 2000 == 700 ? "A red\nHerring %1" : "Line %1").arg(index);
    PlayerSessionController& player = startWith(srtOf(texts));
    // Cue 25 runs from 101 s to 104 s.
    player.transport().seekTo(102s);
    EXPECT_TRUE(static_cast<CueRow*>(lineOf("Line 25")->parent())->isActive());
    // Rows are built for the cues near the view, not for all 5000.
    EXPECT_LT(panel().findChildren<CueRow*>().size(), 60);

    turnWheel(lineOf("Line 25"), -1);
    EXPECT_TRUE(appears("已暂停跟随，点击恢复"));
    // Cue 0 becomes active, but its row must stay out of the panel while following is paused.
    player.transport().seekTo(2s);
    ASSERT_TRUE(eventually([&] { return player.timeline().activeCueIndex() == 0; }));
    EXPECT_FALSE(findWidget("Line 0", &panel()));
    click("已暂停跟随，点击恢复");
    lineOf("Line 0");

    click("面板");
    press(Qt::CTRL | Qt::Key_F);
    // Case, extra spaces and the line break in the cue must not matter to the match.
    type(" RED  herring");
    EXPECT_TRUE(appears("1/3"));
    // Going back from the first match wraps round to the last, in cue 4700. There "red\nHerring"
    // starts at 2 and is 11 characters long, so it ends at 13. Return then wraps forward to cue
    // 700.
    click("上一个匹配");
    EXPECT_EQ(lineOf(texts[4700])->content().focusedMatch, (TextRange{2, 13}));
    screenshot("transcript-search");
    press(Qt::Key_Return);
    lineOf(texts[700]);
    press(Qt::Key_Escape);
    click(lineOf("Line 2")->parentWidget(), QPoint(200, 12));
    EXPECT_TRUE(eventually([&] { return player.timeline().activeCueIndex() == 2; }));
    EXPECT_FALSE(player.state().playing);
}

TEST_F(Transcript, WordsPhrasesAndSentencesAreLookedUpAndCollected)
{
    const QString text = "She ran to look after the children.";
    PlayerSessionController& player = startWith(srtOf({text, "我们喜欢学习。"}));
    // Waits within the top page because the transcript below has a button with the same text.
    const auto collectAndClose = [&](const QString& button, const QString& picture) {
        waitForWidget(button, navigator().top());
        click(button);
        waitForWidget("已在生词本", navigator().top());
        screenshot(picture);
        press(Qt::Key_Escape);
        ASSERT_TRUE(eventually([&] { return !findVisible<WordLookupSheet>(window()); }));
    };
    clickWord("children", text);
    EXPECT_TRUE(appears("原形"));
    EXPECT_TRUE(appears("重试"));
    click("英式发音");
    EXPECT_TRUE(appears("没有取到读音，请检查网络后重试"));
    collectAndClose("加入生词本", "lookup-word");

    SubtitleLine* line = lineOf(text);
    drag(line, pointOf("look", line), pointOf("after", line));
    collectAndClose("收藏短语", "lookup-phrase");

    // A click on one character picks the whole word, 学习, as the collected lemmas show.
    clickWord("学", "我们喜欢学习。");
    EXPECT_FALSE(findWidget("美式"));
    collectAndClose("加入生词本", "lookup-chinese");
    EXPECT_EQ(player.vocabulary().collectedLemmas(),
              (QSet<QString>{"child", "look after", "学习"}));

    hover(lineOf(text));
    click("加入生词本");
    EXPECT_TRUE(eventually(
        [&] { return player.vocabulary().isCueCollected(lineOf(text)->content().cue); }));
}

TEST_F(Transcript, MergedCuesLoopAsOneSentenceUntilTheyAreSplit)
{
    const QStringList texts{"When the night comes", "and the land is dark,", "we go home.", "Bye."};
    PlayerSessionController& player = startWith(srtOf(texts));
    click("多选合并为整句");
    clickWord("night", texts[0]);
    clickWord("home", texts[2]);
    // Cues 0 and 2 have a gap between them; adding cue 1 closes it and allows the merge.
    EXPECT_TRUE(appears("已选 2 条 · 只能合并相邻的字幕"));
    EXPECT_FALSE(findWidget("合并")->isEnabled());
    clickWord("land", texts[1]);
    screenshot("transcript-select");
    click("合并");
    EXPECT_TRUE(appears("同句 3/3"));

    // 6 s lies in the middle cue (5 to 8 s), yet the loop has to span the sentence: from 1 s,
    // where the first cue starts, to at least 12 s, where the third ends.
    player.transport().seekTo(6s);
    ASSERT_TRUE(eventually([&] { return player.timeline().activeCueIndex() == 1; }));
    press(Qt::Key_R);
    EXPECT_TRUE(eventually([&] { return player.loops().loopEnd() >= 12s; }));
    EXPECT_EQ(player.loops().loopStart(), 1s);
    screenshot("transcript-sentence");

    click("多选合并为整句");
    // Two of the three cues are enough to split the whole sentence.
    clickWord("night", texts[0]);
    clickWord("land", texts[1]);
    click("取消合并");
    EXPECT_TRUE(disappears("同句 3/3"));
}

}  // namespace
}  // namespace vl::test
