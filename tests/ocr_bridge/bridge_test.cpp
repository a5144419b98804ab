#include "bands.h"
#include "ocr_bridge/vl_ocr_bridge.h"
#include "support/test.h"
#include "vl_media/image_bytes.h"
#include "vl_platform/folders.h"

#include <thread>

namespace vl::test {
namespace {

TEST(OcrBridge, ReadsTheBandAndSaysWhereEachLineIs)
{
    QImage frame = withCaption(filled({1280, 720}, Qt::white), {"Above the band", 100});
    frame = withCaption(withCaption(frame, {"Hello there, Harold", 610}), {"Good night"});
    const QStringList lines = readBand(frame, 0.7).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_THAT(lines[0].toStdString(), testing::MatchesRegex("0\\.3[0-9]{3}\x1f"
                                                              "0\\.1[0-9]{3}\x1f"
                                                              "0\\.0[45][0-9]{2}\x1f"
                                                              "0\\.[23][0-9]{3}\x1f"
                                                              "Hello there, Harold"));
    EXPECT_EQ(textOf(lines[1]), "Good night");
    EXPECT_EQ(readBand(frame, 0).count('\n'), 2);
    EXPECT_EQ(readBand(frame, 1.5), "");
    EXPECT_STREQ(vl_ocr_last_error(), "");
}

// The same ink, read once, is told where it lies in each band.
TEST(OcrBridge, SaysWhereALineSeenBeforeLiesNow)
{
    const QImage scene = filled({1280, 720}, {120, 150, 170});
    const QString low = readBand(withCaption(scene, {"See you tomorrow", 690}), 0.7);
    const QString high = readBand(withCaption(scene, {"See you tomorrow", 600}), 0.7);
    const QString aside = readBand(
        withCaption(scene, {.text = "See you tomorrow", .baseline = 690, .left = 420}), 0.7);
    ASSERT_EQ(textOf(high), "See you tomorrow");
    EXPECT_EQ(textOf(low), textOf(high));
    EXPECT_EQ(textOf(aside), textOf(high));
    const auto field = [](const QString& line, int index) {
        return line.section(QChar(0x1F), index, index).toDouble();
    };
    EXPECT_NEAR(field(low, 0) - field(high, 0), 90.0 / 216, 0.01);
    EXPECT_NEAR(field(aside, 2) - field(low, 2), 360.0 / 1280, 0.005);
    EXPECT_NEAR(field(aside, 3), field(low, 3), 0.005);
}

TEST(OcrBridge, ReadsSubtitlesOfSeveralLooks)
{
    const QImage scene = filled({1280, 720}, {120, 150, 170});
    for (const Caption& caption : std::vector<Caption>{
             {.text = "Yellow with an outline", .fill = Qt::yellow},
             {.text = "White without one", .outline = Qt::transparent},
             {.text = "Small print needs another look", .size = 20},
         })
        EXPECT_EQ(textOf(readBand(withCaption(scene, caption), 0.7)), caption.text);
    EXPECT_EQ(textOf(readBand(withCaption(scene, {"我们明天见"}), 0.7, "ZH-hans")).remove(' '),
              "我们明天见");
}

// Dense bright dots crowd every letter of a line in DejaVu Serif at 480p, and Tesseract reads it
// with too little confidence to trust. The line is still given, as unsure, for the samples around
// it to tell whether it is the subtitle that they show.
TEST(OcrBridge, GivesALineReadWithoutConfidenceAsUnsure)
{
    const QString text = "The garden was quiet after the rain.";
    const QImage band =
        burntBand("nullsrc=s=854x480,format=gbrp,geq=r='if(lt(mod(X*7+Y*13,97),18),245,70)':"
                  "g='if(lt(mod(X*11+Y*5,89),18),240,90)':b='if(lt(mod(X*3+Y*17,83),18),250,60)'",
                  "FontName=DejaVu Serif,FontSize=18", text);
    EXPECT_EQ(readBand(band, 0), "");
    const QStringList unsure = allLinesOf(band, 0).filter(QChar(0x1F) + QString("?"));
    EXPECT_TRUE(std::ranges::any_of(unsure, [&](const QString& line) {
        return line.contains("garden was quiet after the rain.");
    })) << qPrintable(unsure.join(" | "));
}

TEST(OcrBridge, LoadsALanguageOnlyWhenThereIsInkToRead)
{
    // On a thread of its own, which has loaded no language yet.
    std::jthread([] {
        const TempFolder data;
        data.write("eng.traineddata", "damaged");
        qputenv("TESSDATA_PREFIX", data.path().toUtf8());
        const QImage scene = filled({1280, 720}, {120, 150, 170});
        EXPECT_EQ(readBand(scene, 0.7), "");
        EXPECT_EQ(readBand(withCaption(scene, {"Good night"}), 0.7),
                  "!HRESULT 0x80004005 the OCR language pack cannot be loaded");
        qunsetenv("TESSDATA_PREFIX");
    }).join();
}

// A band that reads nothing at first is read again in other ways, which start from what was found
// of it already. Bands of one size over one busy picture, with and without a line, each read by
// itself on a thread of its own, read the same when they are read in turn, again and again, on one
// thread, whatever was read before each.
TEST(OcrBridge, ReadsEachBandAloneWhateverWasReadBefore)
{
    const QString cells = "life=s=1280x720:seed=7:mold=10:ratio=0.4:death_color=#1a3050:"
                          "life_color=#c8e0a0";
    const QString checkers = "nullsrc=s=1280x720,format=yuv444p,geq=lum='190+60*gt(mod("
                             "floor((X+Y*0.3)/21)+floor((Y-X*0.3)/21),2),0.5)':cb=150:cr=110";
    const QString yellow = "FontName=DejaVu Sans,FontSize=18,PrimaryColour=&H0000FFFF";
    const QString light = "FontName=Lato Light,Italic=1,FontSize=18,Outline=0,Shadow=2";
    const std::vector<QImage> bands{
        burntBand(cells, yellow, "The river was higher than anyone remembered."),
        burntBand(cells, yellow, " "),
        burntBand(checkers, light, "Bring the lamp, we need to see the stairs."),
        burntBand(checkers, light, " "),
        burntBand(cells, "FontName=DejaVu Sans,FontSize=18", "Nobody answered the door."),
    };
    std::vector<QStringList> alone(bands.size());
    for (std::size_t index = 0; index < bands.size(); ++index)
        std::thread([&] { alone[index] = allLinesOf(bands[index], 0); }).join();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t index = bands.size(); index-- > 0;)
            EXPECT_EQ(allLinesOf(bands[index], 0), alone[index]) << index << ' ' << round;
        for (std::size_t index = 0; index < bands.size(); ++index)
            EXPECT_EQ(allLinesOf(bands[index], 0), alone[index]) << index << ' ' << round;
    }
    EXPECT_FALSE(alone.front().isEmpty());
}

// A film's band may hold text cut by any of its edges, or lying on its first or last row, or be a
// few pixels across, or a single colour, and every band is read in each language that a film may
// show. Read in letters, a line of ideographs gives signs whose boxes hold no ink and reach the
// page's edge, as that of a film's band kept here does. Every measure keeps to the picture; what
// is read does not matter.
TEST(OcrBridge, ReadsBandsCutAnywhereAndOfAnySize)
{
    const QImage scene = filled({1280, 216}, {120, 150, 170});
    std::vector<QImage> bands{
        QImage(QCoreApplication::applicationDirPath()
               + "/ocr_bands/these_clothes_cost_too_much.png"),
    };
    ASSERT_FALSE(bands.front().isNull());
    for (const QString& text :
         {"RUN, Max, run", "ONE more, SAM", "我们明天早上出发", "这件衣服太贵了"}) {
        for (const Caption& caption : std::vector<Caption>{
                 {.text = text, .baseline = 150},
                 {.text = text, .baseline = 150, .left = -24},          // cut by the left edge
                 {.text = text + text, .baseline = 150, .left = 1000},  // runs past the right edge
                 {.text = text, .baseline = 226},                       // cut by the bottom
                 {.text = text, .baseline = 215},                       // on the last row
                 {.text = text, .baseline = 18},                        // cut by the top
                 {.text = text, .baseline = 29},                        // on the first row
                 {.text = text, .baseline = 213, .size = 16, .left = 1240},  // small, read again
                 {.text = text, .baseline = 226, .outline = Qt::transparent},
             })
            bands.push_back(withCaption(scene, caption));
    }
    for (int across = 1; across <= 8; ++across) {
        bands.push_back(
            withCaption(filled({1280, across}, Qt::black), {.text = "Wide", .baseline = 12}));
        bands.push_back(withCaption(filled({across, 216}, Qt::black),
                                    {.text = "Tall", .baseline = 150, .left = 0}));
    }
    for (const QColor colour : {QColor(Qt::white), QColor(Qt::black), QColor(128, 128, 128)})
        bands.push_back(filled({1280, 216}, colour));
    for (std::size_t index = 0; index < bands.size(); ++index) {
        const QImage& band = bands[index];
        const QImage rgba = band.convertToFormat(QImage::Format_RGBA8888);
        for (const char* language : {"en", "zh"}) {
            EXPECT_FALSE(allLinesOf(band, 0, language).join('\n').startsWith('!')) << index;
            EXPECT_FALSE(
                take(vl_ocr_recognize_rgba(rgba.constBits(), rgba.width(), rgba.height(), language))
                    .startsWith('!'))
                << index;
        }
    }
}

TEST(OcrBridge, ReadsBitmapsOnEitherBackground)
{
    for (const auto& [paper, ink] : {std::pair(Qt::black, Qt::white), {Qt::white, Qt::black}}) {
        const QImage rgba =
            withCaption(filled({500, 70}, paper), {"Plain text", 50, 40, ink, Qt::transparent})
                .convertToFormat(QImage::Format_RGBA8888);
        EXPECT_EQ(textOf(take(vl_ocr_recognize_rgba(rgba.constBits(), 500, 70, nullptr))),
                  "Plain text");
    }
}

TEST(OcrBridge, EachThreadHasItsOwnLastError)
{
    const uint8_t junk[4] = {};
    EXPECT_EQ(take(vl_ocr_recognize_png(junk, 0, "en")), "!HRESULT 0x80070057 empty PNG payload");
    EXPECT_EQ(take(vl_ocr_recognize_rgba(junk, 0, 1, "en")),
              "!HRESULT 0x80070057 invalid RGBA bitmap");
    EXPECT_EQ(take(vl_ocr_recognize_rgba(junk, 1, 1, "eng")),
              "!HRESULT 0x80004001 requested OCR language pack is not installed");
    uint64_t hash = 0;
    EXPECT_EQ(vl_ocr_hash_band_png(junk, 4, 0, &hash), 2);
    EXPECT_STREQ(vl_ocr_last_error(), "the image cannot be decoded");
    EXPECT_EQ(vl_ocr_hash_band_png(junk, 4, 0, nullptr), 1);
    std::jthread([] { EXPECT_STREQ(vl_ocr_last_error(), ""); }).join();
    EXPECT_STREQ(vl_ocr_last_error(), "outHash is null");
}

TEST(OcrBridge, ListsTheLanguagesThatAreThereNow)
{
    const TempFolder data;
    qputenv("TESSDATA_PREFIX", data.path().toUtf8());
    EXPECT_EQ(take(vl_ocr_languages()), "");
    EXPECT_EQ(readBand(filled({9, 9}, Qt::black), 0, ""),
              "!HRESULT 0x80004001 no OCR language pack available");
    data.write("fra.traineddata", "");
    data.write("chi_sim.traineddata", "");
    EXPECT_EQ(take(vl_ocr_languages()), "zh-Hans-CN\nfr-FR");
    qunsetenv("TESSDATA_PREFIX");
}

TEST(OcrBridge, HashesWhereTheBrightPixelsAre)
{
    constexpr uint64_t kFirstColumn = 0x0101010101010101;
    const auto hashOf = [](QSize size, int level, double bandTop = 0) {
        const QByteArray png = *encodeImage(filled(size, {level, level, level}), "PNG");
        uint64_t hash = 1;
        EXPECT_EQ(vl_ocr_hash_band_png(bytesOf(png), int(png.size()), bandTop, &hash), 0);
        return hash;
    };
    EXPECT_EQ(hashOf({10, 8}, 172), kFirstColumn);
    EXPECT_EQ(hashOf({10, 8}, 171), 0U);
    EXPECT_EQ(hashOf({18, 8}, 255), 0U);
    EXPECT_EQ(hashOf({10, 25}, 255, 0.7), 0U);  // seven rows are left
}

TEST(OcrBridge, ExportsOnlyItsSevenFunctions)
{
    const QString symbols = runTool("nm", {"--dynamic", "--defined-only", "--just-symbols",
                                           bundledLibraryPath("vl_ocr_bridge")});
    EXPECT_THAT(symbols.split('\n', Qt::SkipEmptyParts),
                testing::UnorderedElementsAre("vl_ocr_languages", "vl_ocr_recognize_png",
                                              "vl_ocr_recognize_band_png", "vl_ocr_recognize_rgba",
                                              "vl_ocr_hash_band_png", "vl_ocr_last_error",
                                              "vl_ocr_free"));
}

}  // namespace
}  // namespace vl::test
