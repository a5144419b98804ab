/*
 * Follows a learner through the player: a film with its subtitle, a looped sentence, a word looked
 * up and collected, and the way back after a restart. A second test resizes the window to see
 * where the transcript goes. Both rest on the cue times written by `makeFilm`, and wait with
 * `follows` and `secondOnStage` until text and picture agree.
 */
#include "journeys/transcript_journey.h"
#include "vantrel_player/player/stage/video_stage.h"
#include "vantrel_player/player/study/word_lookup_sheet.h"
#include "vantrel_player/ui/future_picture.h"
#include "vl_media/video/video_surface.h"

namespace vl::test {
namespace {

const QString kFirst = "早上好。\nGood morning.";
const QString kHalf = "When the ship came in,";
const QString kOtherHalf = "we ran to the harbour.";
const QString kLast = "没有人在那里。\nNobody was there.";

class MainRoad : public TranscriptJourney {
protected:
    // A film beside a GB18030 subtitle, whose second sentence spans two cues.
    QString makeFilm() const
    {
        // The sentence over two cues runs from 40 s to 42 s, and the last cue from 50 s to 110 s
        // of a 120 s film. The gaps leave each sentence a start of its own to jump to.
        const QString srt = QString("1\n00:00:00,100 --> 00:00:39,000\n%1\n\n"
                                    "2\n00:00:40,000 --> 00:00:41,000\n%2\n\n"
                                    "3\n00:00:41,100 --> 00:00:42,000\n%3\n\n"
                                    "4\n00:00:50,000 --> 00:01:50,000\n%4\n")
                                .arg(kFirst, kHalf, kOtherHalf, kLast);
        // Only the converted bytes get the film's own name; the UTF-8 text stays under another
        // one.
        folder.write("film.srt", runTool("iconv", {"-f", "UTF-8", "-t", "GB18030",
                                                   folder.write("utf8.txt", srt.toUtf8())}));
        return makeVideo(folder, "film.mkv", {.seconds = 120});
    }

    // Whether the stage's line and the transcript's active row come to read `text`.
    bool follows(const QString& text) const
    {
        return eventually([&] {
            const auto* stage = findVisible<VideoStage>(window());
            // Without a stage the line stays null, so the checks below stop before they use either
            // pointer.
            const QWidget* line = stage ? findWidget(text, &panel()) : nullptr;
            return line && static_cast<CueRow*>(line->parent())->isActive()
                   && findWidget(text, stage);
        });
    }

    // -1 until the film shows: before its first frame the stage may hold a black picture.
    int secondOnStage() const
    {
        const auto* surface = findVisible<VideoSurface>(window());
        const QImage picture = surface ? surface->picture() : QImage();
        // The blue of the centre pixel tells a real frame from a black one: below 64 it counts as
        // blank.
        const bool blank = picture.isNull() || qBlue(picture.pixel(picture.rect().center())) < 64;
        return blank ? -1 : secondShownBy(picture);
    }

    QRect placeOf(const QWidget& widget) const
    {
        return {widget.mapTo(&window(), QPoint()), widget.size()};
    }

    void resizeTo(QSize size) const
    {
        window().resize(size);
        // The window takes its new size only after a while, so places are measured once the
        // content has followed.
        ASSERT_TRUE(eventually([&] { return navigator().size() == size; }));
        settle();
    }
};

TEST_F(MainRoad, FromAFilmToALoopedSentenceACollectedWordAndBack)
{
    start({makeFilm()});
    ASSERT_TRUE(follows(kFirst));

    press(Qt::Key_L);
    ASSERT_TRUE(follows(kHalf));
    press(Qt::Key_R);
    EXPECT_TRUE(appears("逐句复读：" + kHalf));
    // Hearing the second half and then the first again shows that the loop covers the whole
    // sentence, not just the cue it was switched on in.
    ASSERT_TRUE(follows(kOtherHalf));
    ASSERT_TRUE(follows(kHalf)) << "the sentence comes round again";
    screenshot("road-loop");

    press(Qt::Key_L);
    ASSERT_TRUE(follows(kLast));
    // The loop has moved along with the jump: it now starts at 50 s, where the last cue begins.
    EXPECT_EQ(session().loops().loopStart(), 50s);
    press(Qt::Key_Space);
    ASSERT_TRUE(appears("播放"));

    auto* line =
        static_cast<SubtitleLine*>(waitForWidget(kLast, findVisible<VideoStage>(window())));
    click(line, pointOf("Nobody", line));
    ASSERT_TRUE(eventually([&] {
        const auto* sheet = findVisible<WordLookupSheet>(window());
        return sheet && visibleTexts(*sheet).join('\n').contains("1. ");
    }));
    screenshot("road-lookup");
    click("加入生词本", navigator().top());
    waitForWidget("已在生词本", navigator().top());
    press(Qt::Key_Escape);
    // The film is paused here, so this second stays valid to compare with the cover and the stage
    // after the restart.
    const int leftAt = int(wholeSeconds(session().displayPosition()));
    ASSERT_GE(leftAt, 50);

    restart();
    EXPECT_TRUE(appears("nobody"));
    EXPECT_TRUE(eventually([&] {
        const auto* cover = findVisible<FuturePicture>(window());
        return cover && std::abs(secondShownBy(cover->picture()) - leftAt) <= 1;
    }));
    screenshot("road-home");
    click("film.mkv");
    // `secondOnStage` gives -1 until a frame shows, so wait for one before comparing.
    ASSERT_TRUE(eventually([&] { return secondOnStage() >= 0; }));
    EXPECT_GE(secondOnStage(), leftAt);
    EXPECT_TRUE(follows(kLast));
}

TEST_F(MainRoad, TheTranscriptStandsBesideOrBelowAsTheWindowAllows)
{
    // 40.5 s lies inside the cue from 40 s to 41 s, and the picture there shows second 40.
    startPaused(makeFilm()).transport().seekTo(40'500ms);
    ASSERT_TRUE(follows(kHalf));
    ASSERT_TRUE(eventually([&] { return secondOnStage() == 40; }));
    const QWidget& stage = *findVisible<VideoStage>(window());
    EXPECT_GT(placeOf(panel()).left(), placeOf(stage).right());
    EXPECT_EQ(findVisible<VideoSurface>(window())->pictureRect().width(), stage.width());
    screenshot("layout-wide");

    resizeTo({800, 640});
    EXPECT_GT(placeOf(panel()).top(), placeOf(*waitForWidget("面板")).bottom());
    // Being placed below is not enough: the active row must also be scrolled into sight.
    EXPECT_TRUE(eventually([&] { return !lineOf(kHalf)->visibleRegion().isEmpty(); }));
    screenshot("layout-narrow");
    // Hides the transcript by the learner's choice, which the portrait size overrides and the last
    // wide size must bring back.
    click("面板");
    EXPECT_FALSE(findVisible<TranscriptPanel>(window()));

    resizeTo({440, 860});
    EXPECT_TRUE(follows(kHalf)) << "a portrait window always shows it";
    EXPECT_FALSE(findWidget("面板"));
    screenshot("layout-portrait");

    resizeTo({1280, 720});
    EXPECT_FALSE(findVisible<TranscriptPanel>(window())) << "the learner's choice returns";
}

}  // namespace
}  // namespace vl::test
