#include "journeys/transcript_journey.h"
#include "support/pgs.h"
#include "vantrel_player/player/ocr/ocr_flow.h"
#include "vl_ocr/ocr_subtitle_service.h"

namespace vl::test {
namespace {

const QString kSystemData = "/usr/share/tesseract-ocr/5/tessdata/";

class Ocr : public TranscriptJourney {
protected:
    // Puts a shell script in front of the system's program of that name.
    void standIn(const QString& program, const QString& script)
    {
        const QString path = folder.write("bin/" + program, ("#!/bin/sh\n" + script).toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", folder.path("bin:").toUtf8() + qgetenv("PATH"));
    }

    // A shell command that waits for `release`.
    QString held() const { return "until [ -e " + folder.path("go") + " ]; do sleep 0.1; done"; }
    void release() { folder.write("go", ""); }

    // Opens a film with a French bitmap track, on a system that reads only English.
    void startWithoutFrench()
    {
        qputenv("TESSDATA_PREFIX", folder.path().toUtf8());
        QFile::link(kSystemData + "eng.traineddata", folder.path("eng.traineddata"));
        startPaused(withPgsTrack(folder, makeVideo(folder, "plain.mkv"), {"Bonne nuit"}, "fre"));
    }

    void chooseFrenchTrack()
    {
        click("字幕");
        click("法语 · 位图字幕 · 未识别");
        click("开始识别");
        waitForWidget("缺少 OCR 语言包");
    }
};

TEST_F(Ocr, BurntInSubtitlesBecomeATrackWhoseWordsCanBeLookedUp)
{
    const QString film = makeSubtitledVideo(folder, "film.mp4", kDialogue.first(2));
    // The reading's look at the film's stored pixels waits for release(), so the reading is still
    // going when it is cancelled. The language question never looks at them: holding the film's
    // decoding instead would hold the question too, which takes its samples from that decoding.
    standIn("ffmpeg",
            "case \"$*\" in *' pgm pipe:1') " + held() + ";; esac; exec /usr/bin/ffmpeg \"$@\"");
    startPaused(film);
    const auto begin = [this] {
        click("字幕");
        click("识别字幕（OCR）");
        waitForWidget("画面抽帧识别（硬字幕）");
        screenshot("ocr-choice");
        click("开始识别");
        waitForWidget("正在准备 OCR 引擎…");
    };
    begin();
    screenshot("ocr-running");
    click("取消");
    EXPECT_TRUE(appears("OCR 识别已取消"));

    begin();
    // The film is read in parts side by side, so how far the reading has gone when the chip
    // shows it depends on which part reports first: any share between none and all will do.
    bool showedProgress = false;
    const QRegularExpression partWay(R"(^OCR 识别中 [1-9]\d?%$)");
    QObject::connect(&session(), &PlayerSessionController::changed, &window(),
                     [&] { showedProgress |= visibleTexts(window()).indexOf(partWay) >= 0; });
    release();
    clickWord("working", "I was working late.");
    EXPECT_TRUE(appears("加入生词本"));
    EXPECT_TRUE(showedProgress);
    screenshot("ocr-done");
    session().disconnect(&window());
}

// The film decoded for the question is held only for the reading that follows it: a request that
// cuts the flow short, here while it asks about the missing pack, drops it.
TEST_F(Ocr, AFlowCutShortByAnotherRequestHoldsNoFilm)
{
    qputenv("TESSDATA_PREFIX", folder.path().toUtf8());
    QFile::link(kSystemData + "eng.traineddata", folder.path("eng.traineddata"));
    startPaused(makeVideo(folder, "plain.mkv"));
    // The player's own flow takes its requests from dialogs that the missing pack's covers; one
    // of its own over the same page stands for a request that comes meanwhile.
    OcrFlow flow(session(), findVisible<PlayerPage>(window()));
    flow.startOcr(std::nullopt);
    waitForWidget("缺少 OCR 语言包");
    ASSERT_TRUE(session().ocr().holdsDecodedFilm());

    flow.runOcr();
    waitForWidget("画面抽帧识别（硬字幕）");
    EXPECT_FALSE(session().ocr().holdsDecodedFilm());
}

TEST_F(Ocr, AMissingBridgeIsTold)
{
    start();
    services().ocr = std::make_unique<OcrSubtitleService>(folder.path("libgone.so"));
    showPlayer(makeVideo(folder, "film.mkv"));
    await(session().transport().pause());
    click("字幕");
    click("识别字幕（OCR）");
    click("开始识别");
    EXPECT_TRUE(appears("OCR 组件缺失或无法加载，请重新安装应用"));
}

TEST_F(Ocr, AMissingLanguageIsInstalledAndUsedWithoutARestart)
{
    standIn("pkexec", "case \"$*\" in *' tesseract-ocr-fra') ;; *) exit 1;; esac\n"
                      "echo dlstatus:1:50:Retrieving\n"
                          + held() + "\nln -s " + kSystemData + "eng.traineddata "
                          + folder.path("fra.traineddata"));
    startWithoutFrench();
    chooseFrenchTrack();
    screenshot("ocr-pack-missing");
    click("安装语言包");
    EXPECT_TRUE(appears("正在下载并安装… 40%"));
    screenshot("ocr-pack-installing");
    click("后台运行");
    EXPECT_TRUE(appears("OCR 语言包 40%"));
    release();
    EXPECT_TRUE(lineOf("Bonne nuit"));
}

TEST_F(Ocr, AnInstallationCanBeDeclinedOrCancelledAndAFailedOneOffersTheFallback)
{
    startWithoutFrench();
    standIn("pkexec", "exit 126");
    chooseFrenchTrack();
    click("安装语言包");
    EXPECT_TRUE(appears("没有获得管理员权限，已取消安装"));

    standIn("pkexec", held());
    chooseFrenchTrack();
    click("安装语言包");
    waitForWidget("正在请求管理员权限…");
    click("取消");
    EXPECT_TRUE(appears("已取消等待安装；如果管理员确认已经通过，系统安装可能仍在后台继续"));

    standIn("pkexec", "exit 100");
    chooseFrenchTrack();
    click("安装语言包");
    waitForWidget("OCR 语言包未启用");
    click("改用已安装模型");
    EXPECT_TRUE(appears("缺少 fr-FR 的 OCR 语言包，已改用 en-US 模型；本次识别 1 条"));
}

}  // namespace
}  // namespace vl::test
