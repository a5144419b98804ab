/*
 * Checks the decoding of PGS bitmap subtitles at two levels. The fixture feeds hand-built display
 * sets straight to a decoder, which reports a frame once its end is known, and keeps one line of
 * text per frame. The last test muxes such sets into a film with mkvmerge, extracts them again and
 * compares the pixels with those ffmpeg draws.
 */
#include "support/pgs.h"

#include "support/test.h"
#include "vl_core/bytes.h"
#include "vl_subtitle_core/pgs_subtitle.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

constexpr auto kWhite = "01 EB8080FF";

class Pgs : public testing::Test {
protected:
    // "10-14 4x2 ffffffff": seconds, size and the first pixel.
    QStringList frames_;
    // The callback writes to frames_, which must therefore stay declared above the decoder:
    // members are built in that order and destroyed in reverse.
    PgsDecoder decoder_{[this](const PgsBitmapFrame& frame) {
        frames_ << QString("%1-%2 %3x%4 %5")
                       .arg(wholeSeconds(frame.start))
                       .arg(wholeSeconds(frame.end))
                       .arg(frame.width)
                       .arg(frame.height)
                       .arg(frame.rgba.first(4).toHex());
    }};
};

TEST_F(Pgs, AFadeIsOneFrameAndAMoveIsAnother)
{
    DisplaySet(5s, {}).feed(decoder_);
    // The same object at the same place with alpha 40, FF and 40 makes one frame from 10 to 13.
    // Its first pixel, 000000ff, comes from the opaque palette in the middle.
    DisplaySet(10s, {{}}).palette("01 EB808040").object({4, 2}).feed(decoder_);
    DisplaySet(11s, {{}}).palette("01 108080FF").object({4, 2}).feed(decoder_);
    DisplaySet(12s, {{}}).palette("01 EB808040").object({4, 2}).feed(decoder_);
    // Only two of the four columns fit on the screen, hence a frame 2 wide.
    DisplaySet(13s, {{.x = 1278}}).palette(kWhite).object({4, 2}).feed(decoder_);
    DisplaySet(14s, {}).feed(decoder_);
    // Two objects make one frame that spans both: rows 0 to 1 and 8 to 9 give a height of 10.
    DisplaySet(100s, {{.cropped = true}, {.y = 8}}).palette(kWhite).object({4, 2}).feed(decoder_);
    decoder_.finish(101s);
    EXPECT_THAT(frames_,
                ElementsAre("10-13 4x2 000000ff", "13-14 2x2 ffffffff", "100-101 4x10 ffffffff"));
}

TEST_F(Pgs, WhatCannotBeShownLeavesThePictureOnTheScreen)
{
    DisplaySet(1s, {{}}).palette(kWhite).object({4, 2}).feed(decoder_);
    // None of the next four sets may end or replace the first picture: one lies off the screen,
    // one has no palette, one has an object 4097 wide, and one would need a bitmap over 60,000
    // pixels each way.
    DisplaySet(2s, {{.x = 1280}}).palette(kWhite).object({4, 2}).feed(decoder_);
    DisplaySet(3s, {{.x = 1}}).object({4, 2}).feed(decoder_);
    DisplaySet(4s, {{}}).palette(kWhite).object({4097, 1}).feed(decoder_);
    DisplaySet(5s, {{}, {60'000, 60'000}}, {65'535, 65'535})
        .palette(kWhite)
        .object({4, 2})
        .feed(decoder_);
    // With no end time given, the decoder has to choose one for the open frame.
    decoder_.finish(std::nullopt);
    EXPECT_THAT(frames_, ElementsAre("1-7 4x2 ffffffff"));
}

// The picture that ffmpeg draws at 1.5 s, cut to `area` and laid on black.
QImage ffmpegPicture(const TempFolder& folder, const QString& film, QSize screen, QRect area)
{
    const QString black = QString("color=black:s=%1x%2:d=3,format=rgb24");
    // With -copyts the film keeps its own times, and -ss after the inputs drops output up to 1.5
    // s, when the subtitle is already drawn.
    ffmpeg({"-copyts", "-i", film, "-f", "lavfi", "-i",
            black.arg(screen.width()).arg(screen.height()), "-filter_complex",
            "[1:v][0:s]overlay=format=rgb", "-ss", "1.5", "-frames:v", "1",
            folder.path("picture.png")});
    return QImage(folder.path("picture.png")).copy(area).convertToFormat(QImage::Format_RGBA8888);
}

TEST(PgsWalk, AgreesWithFfmpegOnAMuxedObjectOfSeveralFragments)
{
    const TempFolder folder;
    // The area reaches to x 680 and y 520, so it fits on both screens below.
    const QRect area(40, 300, 640, 220);
    for (const auto& [screen, compression] :
         {std::pair(QSize(1280, 720), "0:zlib"), std::pair(QSize(720, 576), "0:none")}) {
        const QString sup = folder.write(
            "a.sup", DisplaySet(1s, {{area.x(), area.y()}}, screen)
                             .palette("01 EB8080FF  02 51F05AFF  03 912236C0  04 296EF060")
                             .object(area.size(), 5)
                             .bytes()
                         + DisplaySet(2500ms, {}, screen).bytes());
        const QString film = folder.path("film.mkv");
        runTool("mkvmerge", {"-o", film, "--compression", compression, sup});

        MediaFileByteSource source(film);
        const auto track =
            must(EmbeddedSubtitleExtractor::forPath(film)->listSubtitleTracks(source)).at(0);
        ASSERT_EQ(track.codec, kPgsCodec);
        std::vector<PgsBitmapFrame> frames;
        const auto keep = [&](const PgsBitmapFrame& frame) { frames.push_back(frame); };
        ASSERT_THAT(PgsSubtitleExtractor::walk(source, {}, {}, keep, track), IsOk());
        ASSERT_EQ(frames.size(), 1U);
        EXPECT_EQ(frames[0].start, 1s);
        EXPECT_EQ(frames[0].end, 2500ms);

        const QImage expected = ffmpegPicture(folder, film, screen, area);
        // The loop below moves through both buffers with one count, so unequal sizes must stop the
        // test here. Both hold 640 x 220 x 4 bytes.
        ASSERT_EQ(frames[0].rgba.size(), expected.sizeInBytes());
        int largestDifference = 0;
        for (const uchar* theirs = expected.constBits(); const uchar ours : frames[0].rgba)
            largestDifference = std::max(largestDifference, std::abs(ours - *theirs++));
        EXPECT_LE(largestDifference, 2);

        EXPECT_THAT(PgsSubtitleExtractor::walk(source, {}, {}, keep, {.number = 2}),
                    FailsWith("MKV 里找不到字幕轨 #2"));
    }
}

}  // namespace
}  // namespace vl::test
