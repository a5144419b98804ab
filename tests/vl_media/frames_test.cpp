/*
 * Checks how still pictures are taken from films, scaled, cached and handed out as previews. The
 * test films show the running second, which secondShownBy() reads back, so a wrong frame is
 * noticed by its content. Single grabs and runs go through ffmpeg, while a media session stays
 * open and captures at one time after another. The previewer sits on top and is run with and
 * without ffmpeg within reach.
 */
#include "support/media.h"
#include "support/test.h"
#include "vl_media/ffmpeg/cover_art.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_media/ffmpeg/hard_subtitle_frame_grabber.h"
#include "vl_media/frames/frame_preview.h"
#include "vl_media/frames/preview_encoder.h"

namespace vl {
namespace {

using namespace test;

TEST(FfmpegLocator, PrefersTheVariableAndKeepsItsAnswer)
{
    const TempFolder folder;
    // This locator answers before the variable is set, so that the end of the test can show it
    // keeps that answer.
    FfmpegLocator early;
    const QString installed = await(early.locate()).value();
    QFile::link(installed, folder.path("ffmpeg"));
    // The variable may name a folder, even after a space, or the program itself. A path that does
    // not exist falls back to the installed program. Each case needs a fresh locator, as an answer
    // is kept.
    for (const auto& [wish, found] : {std::pair{" " + folder.path(), folder.path("ffmpeg")},
                                      {folder.path("ffmpeg"), folder.path("ffmpeg")},
                                      {folder.path("missing"), installed}}) {
        qputenv("VL_FFMPEG_PATH", wish.toUtf8());
        EXPECT_EQ(await(FfmpegLocator().locate()), found);
    }
    // The loop has left the variable at a missing path, so with PATH changed too there is nothing
    // to find.
    qputenv("PATH", "/nowhere");
    EXPECT_FALSE(await(HardSubtitleFrameGrabber::create()));
    EXPECT_EQ(await(early.locate()), installed);
}

TEST(HardSubtitleFrameGrabber, GivesAWidePngOrNothing)
{
    const TempFolder folder;
    const auto grabber = await(HardSubtitleFrameGrabber::create()).value();
    const QString film = makeVideo(folder, "a.mp4");
    const QImage frame =
        QImage::fromData(await(grabber.grab(film, 3500ms, "http://page.test/")).value(), "PNG");
    EXPECT_EQ(frame.size(), QSize(960, 540));
    EXPECT_EQ(secondShownBy(frame), 3);
    EXPECT_FALSE(await(grabber.grab(folder.write("b.mp4", "no film"), 0s)));
    // The film itself can be read, but an input that names the concat protocol is refused.
    EXPECT_FALSE(await(grabber.grab("concat:" + film, 0s)));
}

// A run of times gives the very frames that a grab of each gives, in films whose every frame
// differs from the next: one whose frames are decoded out of their order, and one that starts late.
// (A container without an index of key frames, as MPEG-TS, lets a grab's seek land past the key
// frame before its time, where a run decodes on from its first.)
TEST(HardSubtitleFrameGrabber, CutsARunOfTimesAsItCutsEachAlone)
{
    const TempFolder folder;
    const auto grabber = await(HardSubtitleFrameGrabber::create()).value();
    const QStringList grain{"-vf", "noise=alls=60:allf=t", "-bf", "2"};
    const std::vector<Duration> times{300ms, 950ms, 1s, 1050ms, 2999ms, 4250ms};
    for (const QString& film :
         {makeVideo(folder, "a.mp4", {.outputOptions = grain}),
          makeVideo(folder, "b.mkv",
                    {.outputOptions = grain + QStringList{"-output_ts_offset", "1.4"}})}) {
        // A run answers with one slot for each time, in the order asked. The PNG bytes are
        // compared whole, so even the neighbouring frame of the same second would fail.
        const std::vector<std::optional<QByteArray>> run = await(grabber.grabRun(times, film));
        ASSERT_EQ(run.size(), times.size());
        for (std::size_t index = 0; index < times.size(); ++index) {
            ASSERT_TRUE(run[index]);
            EXPECT_EQ(*run[index], await(grabber.grab(film, times[index])).value())
                << qPrintable(film) << " at " << wholeMilliseconds(times[index]) << " ms";
        }
    }

    // A time past the end leaves its own slot empty and does not shorten the list or spoil the
    // others. For a file that is no film, both slots are empty.
    const auto past = await(grabber.grabRun({1s, 5s, 9s}, makeVideo(folder, "c.mp4")));
    ASSERT_EQ(past.size(), 3U);
    EXPECT_EQ(secondShownBy(past[1].value_or(QByteArray())), 5);
    EXPECT_FALSE(past[2]);
    EXPECT_EQ(await(grabber.grabRun({0s, 1s}, folder.write("d.mp4", "no film"))),
              std::vector<std::optional<QByteArray>>(2));
}

TEST(CoverArt, IsTheAttachedPictureAndNeverAFrame)
{
    const TempFolder folder;
    const QString plain = makeVideo(folder, "a.mp4");
    // The film's streams are copied as they are; the white square is added as a second picture
    // stream in PNG and marked as the cover. Its colour and shape tell it from a frame of the
    // film.
    ffmpeg({"-i", plain, "-f", "lavfi", "-i", "color=white:s=500x500:d=0.04", "-map", "0", "-map",
            "1", "-c", "copy", "-c:v:1", "png", "-disposition:v:1", "attached_pic",
            folder.path("b.mp4")});
    const QByteArray cover = await(extractEmbeddedCover("ffmpeg", folder.path("b.mp4"))).value();
    EXPECT_EQ(QImage::fromData(cover, "JPEG").size(), QSize(352, 352));
    EXPECT_NEAR(meanLumaOfJpeg(cover, 0).value(), 255, 3);
    EXPECT_FALSE(await(extractEmbeddedCover("ffmpeg", plain)));
    EXPECT_FALSE(meanLumaOfJpeg("no picture"));
}

TEST(PreviewEncoder, ScalesToThePreviewWidthAndIgnoresAlpha)
{
    // Blue, green, red, alpha: pure red that is fully transparent. The length is given because the
    // text holds zero bytes.
    const QByteArray transparentRed = QByteArray("\0\0\xff\0", 4).repeated(710 * 20);
    // Rows are 710 pixels apart but 704 wide, so a reader must step by the stride. Halving the
    // width to 352 takes the height from 20 to 10.
    const BgraLayout layout{.width = 704, .height = 20, .rowStride = 710 * 4};
    const QByteArray jpeg = await(encodePreviewBgra(transparentRed, layout)).value();
    EXPECT_EQ(QImage::fromData(jpeg).size(), QSize(352, 10));
    EXPECT_GT(qRed(QImage::fromData(jpeg).pixel(5, 5)), 245);
    // The last byte belongs to the padding of the last row, and a buffer without it is still
    // refused.
    EXPECT_FALSE(encodePreviewBgraSync(transparentRed.chopped(1), layout));
    EXPECT_TRUE(await(shrinkPreviewJpeg(jpeg)));
    EXPECT_FALSE(await(shrinkPreviewJpeg("no picture")));
}

TEST(FrameCache, AnswersWithinAWindowForTheSameSourceAndDropsTheOldest)
{
    FrameCache cache;
    cache.store("a", {10s, "first", 50ms});
    EXPECT_TRUE(cache.nearest("a", 9950ms) && cache.nearest("a", 10050ms));
    EXPECT_FALSE(cache.nearest("a", 10051ms) || cache.nearest("b", 10s) || cache.earlier("b", 10s));
    cache.store("a", {10020ms, "second", 50ms});
    // The later frame wins within the window, though the first was stored for exactly 10 s.
    EXPECT_EQ(cache.nearest("a", 10s).value().jpeg, "second");
    // An earlier frame may be up to 10 s old: 10020 ms serves until 20020 ms.
    EXPECT_TRUE(cache.earlier("a", 20020ms));
    EXPECT_FALSE(cache.earlier("a", 20021ms) || cache.earlier("a", 10s));
    // The frame near 10 s outlasts 23 newer ones and goes with the 24th, so 24 are held. Looking
    // it up before each store does not save it: age counts from storing, not from use.
    for (int frame = 1; frame <= 24; ++frame) {
        EXPECT_TRUE(cache.nearest("a", 10s));
        cache.store("a", {frame * 1min, "later", 50ms});
    }
    EXPECT_FALSE(cache.nearest("a", 10s));
}

TEST(MediaFrameSession, CapturesTheFrameAtEachTime)
{
    const TempFolder folder;
    const auto session =
        must(await(MediaFrameSession::open(makeVideo(folder, "a.mkv", {.seconds = 20}))));
    // The times go back as well as forward, and 3100 ms comes twice, since a seek to where the
    // session already stands must still give a picture.
    for (const Duration at : {0ms, 15000ms, 2900ms, 3100ms, 3100ms, 19000ms})
        EXPECT_EQ(secondShownBy(must(await(session->capture(at)))), wholeSeconds(at));
    for (const auto& [at, options] : std::vector<std::pair<Duration, CaptureOptions>>{
             {7s, {.awaitFrame = true, .postFrameSettle = 45ms, .shots = 3}},
             {12s, {.settle = 0s, .shots = 2}}})
        EXPECT_EQ(secondShownBy(must(await(session->capture(at, options)))), wholeSeconds(at));
    EXPECT_THAT(await(session->capture(1s, {.isCancelled = [] { return true; }})),
                FailsWith("抽帧已取消"));
    EXPECT_THAT(await(MediaFrameSession::open(makeTone(folder, "a.wav", 1s))),
                FailsWith("抽帧时打不开媒体"));
}

class Previewer : public testing::TestWithParam<bool> {};

TEST_P(Previewer, TheNewestRequestGetsItsOwnSourcesFrame)
{
    const TempFolder folder;
    const QString film = makeVideo(folder, "a.mp4");
    const QString square = makeVideo(folder, "b.mp4", {.size = {90, 90}});
    // The films are made first, as PATH no longer leads to ffmpeg after this.
    if (!GetParam())
        qputenv("PATH", "/nowhere");
    ThumbnailStripService strips(folder.path("previews"));
    MediaFramePreviewer previewer(strips);
    previewer.warmup(film);

    // The pause lets the first request get under way before the second replaces it. The one passed
    // over must still be settled, without a frame.
    const auto passedOver = previewer.frameAt(film, 1s);
    settle();
    const auto wanted = previewer.frameAt(film, 4s);
    EXPECT_EQ(secondShownBy(await(wanted).value().jpeg), 4);
    EXPECT_FALSE(await(passedOver));
    EXPECT_TRUE(previewer.cached(film, 4040ms));

    must(await(strips.open(6s, 0s, film)));
    // A window of 1 s marks a frame taken from the strip, in place of one captured for its exact
    // time. The strip fills over time, hence the repeated asking.
    if (GetParam())
        ASSERT_TRUE(eventually([&] { return await(previewer.frameAt(film, 4s))->window == 1s; }));
    // The square shape proves that the frame is not the film's, which was asked for at the same
    // time.
    EXPECT_EQ(QImage::fromData(await(previewer.frameAt(square, 4s)).value().jpeg).size(),
              QSize(352, 352));
    EXPECT_FALSE(await(previewer.frameAt(folder.path("missing.mp4"), 4s)));

    const auto open = previewer.frameAt(square, 2s);
    previewer.dispose();
    EXPECT_FALSE(await(open) || await(previewer.frameAt(film, 4s)));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutFfmpeg, Previewer, testing::Bool());

}  // namespace
}  // namespace vl
