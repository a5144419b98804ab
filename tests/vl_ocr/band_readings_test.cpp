#include "vl_ocr/band_readings.h"

#include "support/media.h"
#include "support/test.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_ocr/language_lanes.h"
#include "vl_ocr/ocr_subtitle_service.h"
#include "vl_platform/folders.h"

namespace vl::test {
namespace {

// The bands of a film and the languages of both scripts, read by lanes that keep what they read
// or take what was kept.
class OcrBandReadings : public testing::Test {
protected:
    void SetUp() override
    {
        const OcrMedia film{
            makeSubtitledVideo(folder, "film.mp4", {"我们明天见\nSee you tomorrow."}), 6s};
        const QString program = *await(FfmpegLocator().locate());
        bands = must(await(sampleBands(program, film.path, 0s, 2, film.duration)));
        languages = await(OcrSubtitleService().checkOcrLanguages({"en", "zh"})).usableSystemTags();
        ASSERT_EQ(languages.size(), 2);
        ASSERT_EQ(bands.size(), 2u);
    }

    std::vector<BandText> readBy(const LanguageLanes& lanes, std::span<const QByteArray> images)
    {
        return must(
            await(worker.run([&](const OcrBridgeClient& bridge) -> Result<std::vector<BandText>> {
                std::vector<BandText> texts;
                for (const QByteArray& image : images)
                    texts.push_back(must(lanes.read(bridge, image, 0)));
                return texts;
            })));
    }

    TempFolder folder;
    std::vector<BandSample> bands;
    QStringList languages;
    OcrWorker worker{bundledLibraryPath("vl_ocr_bridge")};
};

// What the language question read is what a reading that takes it from there gets, line for line,
// in each language, as if it had read the band itself.
TEST_F(OcrBandReadings, AReadingTakesWhatTheQuestionReadAsItsOwn)
{
    const auto kept = std::make_shared<BandReadings>();
    LanguageLanes question(worker, languages);
    question.keepReadingsIn(kept);
    const QByteArray image = bands.front().image;
    const BandText asked = readBy(question, {&image, 1}).front();
    ASSERT_TRUE(asked.text.contains("tomorrow") && asked.text.contains("明天"))
        << asked.text.toStdString();

    LanguageLanes own(worker, languages);
    const BandText read = readBy(own, {&image, 1}).front();
    EXPECT_EQ(read.text, asked.text);
    EXPECT_EQ(read.unsure, asked.unsure);
    for (const QString& language : languages) {
        const std::optional<OcrLines> lines = kept->recall(image, 0, language);
        ASSERT_TRUE(lines) << language.toStdString();
        EXPECT_FALSE(lines->empty()) << language.toStdString();
    }
    EXPECT_FALSE(kept->recall(image, 0.5, languages.front()));
    EXPECT_FALSE(kept->recall(image, 0, "ja"));
}

// A kept band is taken from what was kept, in each language apart, and nothing else is: a band
// that differs in a byte, or a language that was not kept, is read.
TEST_F(OcrBandReadings, TakesOnlyTheBytesAndLanguagesThatWereKept)
{
    const QByteArray image = bands.front().image;
    QByteArray touched = image;
    touched[touched.size() - 1] = char(touched.back() ^ 0x40);
    const auto kept = std::make_shared<BandReadings>();
    kept->keep(image, 0, languages.front(),
               {{.top = 0.5, .height = 0.2, .left = 0.3, .width = 0.4, .text = "KEPT"}});

    LanguageLanes reading(worker, languages);
    reading.recallReadingsFrom(kept);
    const std::vector<QByteArray> images{image, touched};
    const std::vector<BandText> read = readBy(reading, images);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0].text.contains("KEPT")) << read[0].text.toStdString();
    EXPECT_TRUE(read[0].text.contains("明天")) << read[0].text.toStdString();
    EXPECT_FALSE(read[0].text.contains("See you")) << read[0].text.toStdString();
    EXPECT_FALSE(read[1].text.contains("KEPT") || read[1].unsure.contains("KEPT"));
    EXPECT_TRUE(read[1].text.contains("See you") && read[1].text.contains("明天"))
        << read[1].text.toStdString();
}

}  // namespace
}  // namespace vl::test
