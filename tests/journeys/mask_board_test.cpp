/*
 * Checks the board that covers subtitles burnt into the picture: when it comes on, how it is
 * dragged and coloured, and what a restart keeps. The films are opened paused, so the block can be
 * measured and grabbed while the picture stands still. Pointer moves matter, for the handles and
 * controls show only at times.
 */
#include "journeys/player_journey.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {
namespace {

class MaskBoard : public PlayerJourney {
protected:
    // From elsewhere, for the first move in a window enters nothing.
    void pointAt(QWidget* widget)
    {
        hover(waitForWidget("遮挡"));
        hover(widget);
    }

    // What the window shows at a widget's place.
    QImage lookOf(const QWidget* widget)
    {
        return window().grab({widget->mapTo(&window(), QPoint()), widget->size()}).toImage();
    }
};

// The largest step in brightness between neighbours, away from the edges.
int sharpnessOf(const QImage& image)
{
    int sharpest = 0;
    // The margins keep the frame of the block and what lies near its right end out of the measure.
    // An image too small for them gives 0.
    for (int y = 16; y < image.height() - 16; ++y) {
        for (int x = 16; x < image.width() - 80; ++x)
            sharpest = std::max(sharpest,
                                std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y))));
    }
    return sharpest;
}

TEST_F(MaskBoard, ComesOnOverBurntInSubtitlesIsAdjustedAndSurvivesARestart)
{
    const QString film = makeSubtitledVideo(folder, "film.mp4", kDialogue);
    MaskBoardState& board = startPaused(film).maskBoard();
    QWidget* block = waitForWidget("mask-board-block");
    EXPECT_TRUE(appears("检测到硬字幕，已开启遮挡板"));
    EXPECT_TRUE(disappears("mask-board-handle-topLeft"));
    screenshot("mask-frosted");
    // Above 1 the block is not one flat colour, and below 20 the hard edges of the letters are
    // gone, so it is frosted.
    EXPECT_THAT(sharpnessOf(lookOf(block)), testing::AllOf(testing::Gt(1), testing::Lt(20)));

    const QRect before = block->geometry();
    pointAt(block);
    // The drag goes from (100, 30) to (70, -10), which moves the block by -30 and -40.
    drag(block, {100, 30}, {70, -10});
    EXPECT_EQ(block->geometry(), before.translated(-30, -40));
    hover(block);
    // The handle is pulled by -100 and +20, and only the size may take that up.
    drag(waitForWidget("mask-board-handle-bottomRight"), {11, 11}, {-89, 31});
    EXPECT_EQ(block->size(), before.size() + QSize(-100, 20));

    hover(block);
    click("遮挡设置");
    click("纯色");
    click(waitForWidget("mask-board-wheel"), QPoint(126, 67));
    QWidget* brightness = waitForWidget("mask-board-brightness");
    // The last pixel of the slider stands for full brightness, which the red of the colour below
    // needs.
    click(brightness, QPoint(brightness->width() - 1, brightness->height() / 2));
    screenshot("mask-panel");
    EXPECT_EQ(lookOf(block).pixelColor(40, 40), QColor(255, 4, 4));

    click(waitForWidget("mask-board-dismiss"), QPoint(20, 100));
    EXPECT_TRUE(disappears("mask-board-controls"));
    // The click that closes the controls must not reach the player and start the film.
    EXPECT_FALSE(session().state().playing);

    // Taken before the restart, which destroys the window; afterwards the board is asked for anew.
    const QString adjusted = board.settings().encode();
    restart();
    showPlayer(film);
    EXPECT_EQ(session().maskBoard().settings().encode(), adjusted);
    pointAt(waitForWidget("mask-board-block"));
    click("关闭遮挡板");
    EXPECT_TRUE(disappears("mask-board-block"));
}

TEST_F(MaskBoard, StaysOffWithoutSubtitlesUntilItIsAskedFor)
{
    folder.write("film.srt", "1\n00:00:00,000 --> 00:01:00,000\nOur own line\n");
    PlayerSessionController& player = startPaused(makeVideo(folder, "film.mkv", {.seconds = 60}));
    ASSERT_TRUE(eventually([&] { return !player.maskBoard().wantsProbe(); }));
    // The finished probe leaves its result under the film's id.
    EXPECT_EQ(
        await(services().storage->settings().readOrNull("mask.probe.v1." + player.media().ref.id)),
        "0");
    EXPECT_FALSE(findWidget("mask-board-block"));

    click("遮挡");
    QWidget* block = waitForWidget("mask-board-block");
    const int top = block->y();
    // The pointer goes from 14 to 24 pixels above the block's lower edge, so the block rises by
    // 10.
    drag(block, {60, block->height() - 14}, {60, block->height() - 24});  // beside our own line
    EXPECT_EQ(block->y(), top - 10);

    // While the film plays, hovering still brings up the controls, but not the handles for
    // resizing.
    click("播放");
    hover(block, QPoint(60, 20));
    EXPECT_TRUE(appears("遮挡设置"));
    EXPECT_TRUE(disappears("mask-board-handle-topLeft"));
}

}  // namespace
}  // namespace vl::test
