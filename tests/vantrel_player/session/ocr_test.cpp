#include "support/pgs.h"
#include "vantrel_player/session/session_fixture.h"

namespace vl::test {
namespace {

class OcrSession : public Session {
protected:
    QString filmWithBitmaps()
    {
        return withPgsTrack(folder, makeVideo(folder, "plain.mkv"), kDialogue.first(2), "eng");
    }

    std::vector<SubtitleChoice> choices()
    {
        return must(await(session->subtitles().listSubtitleChoices()));
    }
};

TEST_F(OcrSession, ABitmapTrackBecomesTheCurrentTextTrack)
{
    open(filmWithBitmaps());
    const SubtitleChoice bitmap = choices().at(0);
    EXPECT_EQ(bitmap.label, "英语 · 位图字幕 · 未识别");

    session->subtitles().selectSubtitleChoice(bitmap);
    EXPECT_EQ(session->ocr().ocrTrackNumber(), 3);
    session->ocr().cancelOcr();
    session->ocr().cancelOcr();
    ASSERT_TRUE(noticed("OCR 识别已取消"));
    EXPECT_EQ(notices.count("正在取消 OCR…"), 1);

    session->subtitles().selectSubtitleChoice(bitmap);
    ASSERT_TRUE(noticed("OCR 识别生成，可能存在错误"));
    EXPECT_EQ(cue(1).plainText, kDialogue[1]);
    EXPECT_EQ(cue(1).id, "track_" + session->media().ref.id + "_ocr_3_1");
    ASSERT_EQ(choices().size(), 1U);
    EXPECT_EQ(choices()[0].detail, "来自容器轨道 #3 的识别结果，可能有错字");

    SubtitleTrack mislabelled = *session->timeline().track();
    mislabelled.language = "zh";
    must(await(services->storage->subtitles().saveTrack(mislabelled)));
    EXPECT_EQ(choices()[0].label, "OCR 字幕 · 英语");
}

TEST_F(OcrSession, AResultDoesNotReplaceAnotherKindOfTrack)
{
    folder.write("pgs.srt", kCues);
    open(filmWithBitmaps());
    session->ocr().runOcr(await(session->ocr().listPgsTracks()).at(0));
    ASSERT_TRUE(eventually([&] { return !session->ocr().ocrRunning(); }));
    EXPECT_EQ(choices().at(1).label, "OCR 字幕 · 英语");
    EXPECT_EQ(session->timeline().track()->kind, SubtitleTrackKind::Sidecar);
}

// A bilingual track, which its reading labels Chinese however long its English lines, keeps that
// label when stored and when the tracks are listed, though four fifths of its letters are Latin.
TEST_F(OcrSession, ABilingualTrackKeepsItsChineseLabel)
{
    open(makeVideo(folder, "plain.mkv"));
    const QStringList texts{"别担心\nDon't worry about any of that for now.",
                            "谢谢\nThank you so much for coming all this way."};
    std::vector<Cue> cues;
    for (int index = 0; index < texts.size(); ++index) {
        cues.push_back({.index = index,
                        .start = index * 2s,
                        .end = index * 2s + 2s,
                        .rawText = texts[index],
                        .plainText = texts[index]});
    }
    must(await(services->mediaLibrary->tracks().saveOcrSubtitle(session->media(), cues,
                                                                std::nullopt, "zh")));
    EXPECT_EQ(choices().at(0).label, "OCR 字幕 · 中文");
}

// The film decoded while its languages are told is held for the reading of its picture alone:
// that reading takes it over, and asking about a bitmap track or opening another film drops it.
TEST_F(OcrSession, HoldsTheFilmDecodedForItsLanguagesOnlyUntilItsReading)
{
    const QString film = filmWithBitmaps();
    open(film);
    const std::vector<EmbeddedSubtitleInfo> tracks = await(session->ocr().listPgsTracks());
    ASSERT_EQ(tracks.size(), 1U);

    await(session->ocr().previewLanguage(std::nullopt));
    EXPECT_TRUE(session->ocr().holdsDecodedFilm());
    await(session->ocr().previewLanguage(tracks[0]));
    EXPECT_FALSE(session->ocr().holdsDecodedFilm());

    await(session->ocr().previewLanguage(std::nullopt));
    open(makeVideo(folder, "other.mp4"));
    EXPECT_FALSE(session->ocr().holdsDecodedFilm());

    open(film);
    await(session->ocr().previewLanguage(std::nullopt));
    session->ocr().runOcr(std::nullopt, {.languages = {"en"}});
    EXPECT_TRUE(session->ocr().ocrRunning());
    EXPECT_FALSE(session->ocr().holdsDecodedFilm());
    session->ocr().cancelOcr();
    ASSERT_TRUE(noticed("OCR 识别已取消"));
}

// A viewer who leaves the dialog while its question still runs, as its film is decoded ahead,
// leaves nothing held once the question ends.
TEST_F(OcrSession, HoldsNoFilmForAQuestionLeftWhileItRuns)
{
    open(filmWithBitmaps());
    const Future<OcrLanguagePlan> asking = session->ocr().previewLanguage(std::nullopt);
    session->ocr().forgetDecodedFilm();
    await(asking);
    EXPECT_FALSE(session->ocr().holdsDecodedFilm());
}

}  // namespace
}  // namespace vl::test
