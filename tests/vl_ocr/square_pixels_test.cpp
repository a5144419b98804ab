#include "vl_ocr/square_pixels.h"

#include "support/test.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_ocr/band_sampler.h"

namespace vl::test {
namespace {

// A line read in a band of 1280 by 200 whose ideographs stand in cells `shape` times wider than
// tall, 40 pixels high.
OcrLine lineOf(const QString& text, double cells, double shape, bool isUnsure = false)
{
    constexpr double kHeight = 40;
    return {.top = 0.5,
            .height = kHeight / 200,
            .left = 0.1,
            .width = cells * shape * kHeight / 1280,
            .text = text,
            .isUnsure = isUnsure};
}

// Ideographs drawn on the shown picture of an anamorphic film stand about seven tenths as wide as
// tall in its stored pixels, those drawn on the stored frame square. Short lines tell nothing,
// whose width is much of it the ink of a mark at one side of its cell, nor does Latin text, nor
// what was read unsurely, nor anything in a film whose pixels are square or nearly so, as one of
// 4:3 stored at 704 by 480, where the two shapes lie closer than a line's measure strays. A band
// narrower than the shown picture, of a film of 1440 by 1080 shown at 16:9, would lose rows in
// square pixels.
TEST(SquarePixels, TellsFromTheCellsOfIdeographsHowTheTextWasDrawn)
{
    const StoredPixels pal{720, 64.0 / 45};
    const StoredPixels ntsc{704, 40.0 / 33};
    const struct {
        const char* what;
        OcrLines lines;
        StoredPixels film;
        bool inSquarePixels;
    } cases[]{
        {"squeezed", {lineOf("这只猫一直在睡觉", 8, 0.74)}, pal, true},
        {"square", {lineOf("这只猫一直在睡觉", 8, 1.05)}, pal, false},
        {"a full stop at one side", {lineOf("这只猫在睡觉。", 6.3, 0.74)}, pal, true},
        {"squeezed less", {lineOf("摇摇头：不知道", 7, 0.87)}, ntsc, true},
        {"square, squeezed less", {lineOf("摇摇头：不知道", 7, 1.05)}, ntsc, false},
        {"square pixels", {lineOf("这只猫一直在睡觉", 8, 0.74)}, {854, 1}, false},
        {"nearly square pixels", {lineOf("摇摇头：不知道", 7, 1.16)}, {704, 10.0 / 11}, false},
        {"wider than the band", {lineOf("这只猫一直在睡觉", 8, 0.79)}, {1440, 4.0 / 3}, false},
        {"too short", {lineOf("好的", 2, 0.5)}, pal, false},
        {"Latin", {lineOf("Good morning, doctor", 10, 0.5)}, pal, false},
        {"unsure", {lineOf("这只猫一直在睡觉", 8, 0.74, true)}, pal, false},
        {"weighed by characters",
         {lineOf("这只猫一直在窗台上睡觉", 11, 0.74), lineOf("四个字的", 4, 1.2)},
         pal,
         true},
    };
    for (const auto& [what, lines, film, inSquarePixels] : cases)
        EXPECT_EQ(isReadInSquarePixels(lines, {1280, 200}, film), inSquarePixels) << what;
}

// A square drawn on the picture that an anamorphic or a narrow film shows is stored squeezed or
// widened, and its band, made square by the film's pixel aspect as ffmpeg tells it, shows it
// square again; a film of square pixels is left as it is.
TEST(SquarePixels, MakesTheBandOfAFilmSquareByItsPixelAspect)
{
    TempFolder folder;
    const struct {
        QString size;
        QString pixel;  // width to height
        int width;      // of the square, stored
        int height;
        double aspect;
    } films[]{
        {"720x576", "64/45", 45, 64, 64.0 / 45},
        {"704x480", "10/11", 66, 60, 10.0 / 11},
        {"854x480", "1/1", 64, 64, 1},
    };
    const QString program = *await(FfmpegLocator().locate());
    for (const auto& [size, pixel, width, height, aspect] : films) {
        const QString film = folder.path(size + ".ts");
        ffmpeg({"-f", "lavfi", "-i",
                QString("color=c=black:s=%1:r=25:d=2,drawbox=x=300:y=ih-100:w=%2:h=%3:c=white:"
                        "t=fill,setsar=%4")
                    .arg(size)
                    .arg(width)
                    .arg(height)
                    .arg(pixel),
                "-c:v", "mpeg2video", "-q:v", "2", film});
        const StoredPixels pixels = await(storedPixelsOf(program, film));
        EXPECT_EQ(pixels.width, size.section('x', 0, 0).toInt()) << qPrintable(size);
        EXPECT_NEAR(pixels.aspect, aspect, 0.002) << qPrintable(size);
        const auto samples = must(await(sampleBands(program, film, 0s, 1, {})));
        ASSERT_EQ(samples.size(), 1U);
        const QByteArray image = inSquarePixels(samples.front().image, pixels.aspect);
        const std::vector<int> brightness = brightnessOf(image);
        ASSERT_FALSE(brightness.empty()) << qPrintable(size);
        QRect box;
        for (int y = 0; y < heightOf(image); ++y) {
            for (int x = 0; x < widthOf(image); ++x) {
                if (brightness[std::size_t(y) * widthOf(image) + x] > 128 * 256)
                    box |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(box.isEmpty()) << qPrintable(size);
        EXPECT_NEAR(double(box.width()) / box.height(), 1.0, 0.05) << qPrintable(size);
        EXPECT_EQ(image == samples.front().image, pixel == "1/1") << qPrintable(size);
    }
}

}  // namespace
}  // namespace vl::test
