/*
 * Plays a learner who shadows the sentences of a paused film: S opens the panel on the sentence at
 * the current position, a virtual microphone supplies tones as the voice, and the results are read
 * both from the texts on screen and from the flow's current attempt. Tests that need recognition
 * put tone models in place before the panel opens; the others are judged on the signal alone. The
 * last tests take the sound server, the panel or the whole player away in the middle of a take and
 * check that the microphone is given back.
 */
#include "journeys/player_journey.h"
#include "support/speech.h"
#include "vantrel_player/player/study/shadowing/shadowing_panel.h"

#include <QAbstractScrollArea>

namespace vl::test {
namespace {

struct Shadowing : PlayerJourney {
    // The sentences have two, six and one words, and both words that the tones can say, hello and
    // world, occur in the first. The film runs 60 s so that it also covers the last cue, which
    // ends at 55 s.
    void openPanel()
    {
        folder.write("film.srt",
                     "1\n00:00:00,000 --> 00:00:20,000\nHello, world!\n\n"
                     "2\n00:00:30,000 --> 00:00:40,000\nHello there, the world is wide.\n\n"
                     "3\n00:00:45,000 --> 00:00:55,000\nWorld.\n");
        startPaused(makeVideo(folder, "film.mkv", {.seconds = 60}));
        pressS();
    }

    void pressS()
    {
        // The player is paused first so that the position stays where the seek puts it. 1 s lies
        // inside the first cue (0 to 20 s), so S opens the panel on sentence 1, which the last
        // wait confirms.
        PlayerSessionController& player = session();
        await(player.transport().pause());
        ASSERT_TRUE(eventually([&] { return player.timeline().hasSubtitle(); }));
        player.transport().seekTo(1s);
        press(Qt::Key_S);
        waitForWidget("第 1 句 · 00:00 – 00:20");
    }

    // Looks the panel up at each call, so it also finds one that was closed and reopened. A panel
    // must be visible, and the reference lasts no longer than that panel.
    auto& flow() const { return findVisible<ShadowingPanel>(window())->flow(); }
    const ShadowingAttempt& attempt() const { return flow().attempt(); }

    DimensionScores scores() const
    {
        // Throws because a GoogleTest ASSERT can only be used in a function that returns void.
        if (!eventually([&] { return attempt().assessment.has_value(); }))
            throw std::runtime_error("no scores");
        return must(*attempt().assessment).scores;
    }

    // The first peaks of the waveform show that sound is arriving; a tone said before that could
    // be missing from the take. The take is left running: the caller finishes it, or recognition
    // does.
    void record(const std::vector<Tone>& speech)
    {
        click("shadowing-restart");
        waitForWidget("shadowing-finish");
        ASSERT_TRUE(eventually([&] { return !attempt().waveform.normalizedPeaks().empty(); }));
        microphone.say(tones(speech));
    }

    void showScores(const QString& picture)
    {
        screenshot(picture);
        click("shadowing-assessment-流利度");  // scrolls there
        screenshot(picture + "-scores");
    }

    // Not cut off, by its own row or by the edges of the panel's body, which scrolls.
    static bool isWhollyInView(const QString& name)
    {
        // Cuts the widget's rectangle down by each ancestor below the scroll area, its viewport
        // included. For example, a widget 100 wide at x = 50 in a row 120 wide sees that row from
        // -50 to 69, keeps 70 columns, and so is not wholly in view. The widget must lie inside a
        // scroll area, since the loop ends only there.
        const QWidget* widget = waitForWidget(name);
        QRect shown = widget->rect();
        for (const QWidget* outer = widget; !qobject_cast<const QAbstractScrollArea*>(outer);
             outer = outer->parentWidget())
            shown &= QRect(widget->mapFrom(outer, QPoint()), outer->size());
        return shown.size() == widget->size();
    }

    QString modelsFolder() const
    {
        return AppPaths::inDocuments(LocalFileSystemAccess::documentsDirectory()).modelsDirectory();
    }

    // No microphone is present until plugIn(), which the first test relies on.
    VirtualMicrophone microphone;
};

TEST_F(Shadowing, WithoutModelsItWaitsForAMicrophoneScoresTheSignalAndPlaysBothVoices)
{
    openPanel();
    screenshot("shadowing-ready");
    click("开始录音");
    EXPECT_TRUE(appears("未检测到可用的麦克风，请连接或启用麦克风后再试"));
    screenshot("shadowing-no-microphone");
    // The earlier click is still pending: the take begins once a microphone appears, without a
    // second click.
    microphone.plugIn();
    waitForWidget("结束并比对");
    EXPECT_EQ(findWidget("识别中"), nullptr);  // nothing would be recognised
    microphone.say(tones({{kSilence, 1s}}));
    click("结束并比对");
    EXPECT_TRUE(appears("没有检测到有效人声，建议靠近麦克风重录。逐字比对仍正常显示。"));

    record({{200}, {kSilence}, {240}, {kSilence}});
    click("结束并比对");
    // Accuracy has no number here because it needs the phoneme model.
    EXPECT_TRUE(appears("准确度 —（需音素模型）"));
    // Checked before showScores(), whose click scrolls the panel and would hide a chip that was
    // cut off at first.
    for (const QString& chip : {"准确度", "完整度", "流利度", "节奏"})
        EXPECT_TRUE(isWhollyInView("shadowing-assessment-" + chip)) << chip.toStdString();
    showScores("shadowing-signal");
    // The recording holds one mono stream of 16-bit PCM at 16 kHz.
    EXPECT_EQ(runTool("ffprobe",
                      {"-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels",
                       "-of", "csv=p=0", *attempt().recordingPath}),
              "pcm_s16le,16000,1\n");
    // Playback is noted through the signal, connected before the click, because a short recording
    // could be over between two polls. `watching` is declared after `played` and so is destroyed
    // first, which ends the connection while the captured flag still exists.
    bool played = false;
    const QObject watching;
    QObject::connect(&flow(), &ShadowingFlow::changed, &watching,
                     [&] { played |= flow().playback() == ShadowingPlayback::Recording; });
    click("播放我的录音");
    EXPECT_TRUE(eventually([&] { return played; }));
    EXPECT_TRUE(disappears("停止回放"));
    EXPECT_EQ(attempt().error, "");
    click("回放原句");
    EXPECT_TRUE(eventually([&] { return session().state().playing; }));
    click("停止原句");
    EXPECT_TRUE(eventually([&] { return !session().state().playing; }));

    // Kept as a number, since the next take replaces the attempt. That take differs only in its
    // first pause, 2 s long, so a lower fluency comes from the pause.
    const double smooth = scores().fluency;
    record({{200}, {kSilence, 2s}, {240}, {kSilence}});
    click("结束并比对");
    EXPECT_LT(scores().fluency, smooth);
}

TEST_F(Shadowing, WithModelsItShowsLiveTextEndsByItselfAndJudgesThePhonemes)
{
    installToneModels(modelsFolder());
    microphone.plugIn();
    openPanel();
    click("shadowing-restart");
    EXPECT_TRUE(appears("识别中"));
    microphone.say(tones({{kHello}, {kWorld}}));
    EXPECT_TRUE(eventually([&] { return attempt().transcript == "HELLO WORLD"; }));
    screenshot("shadowing-recording");
    // Nobody clicks on finish: the take ends by itself once both words are heard, and the
    // microphone is free afterwards.
    EXPECT_TRUE(appears("2/2 词"));
    EXPECT_TRUE(appears("AI 听懂 100%：整句机器跟上了。"));
    EXPECT_TRUE(appears("音素 + 信号"));
    EXPECT_FALSE(microphone.isInUse());

    click("shadowing-next-sentence");
    // One word of the second sentence's six gives 1 / 6, shown as 17%. This take also ends without
    // a click.
    record({{kHello}});
    EXPECT_TRUE(appears("1/3 词"));
    EXPECT_TRUE(appears("AI 听懂 17%：一半以上没跟上，先确认音量与连贯度。"));
    showScores("shadowing-verdicts");

    // The third sentence is the single word "World.", so the first take says the right word and
    // the second a wrong one, which has to cost accuracy.
    click("shadowing-next-sentence");
    record({{kWorld}});
    const double right = scores().accuracy.value();
    record({{kHello}});
    EXPECT_LT(scores().accuracy.value(), right);
}

TEST_F(Shadowing, AChangedLexiconLeavesTheWordComparisonAndTheSignal)
{
    installToneModels(modelsFolder());
    // Takes the word hello out of the lexicon and leaves the other model files as they are. The
    // word is still recognised, so one of two words counts as said (50%), but the scores fall back
    // to the signal.
    runTool("sed", {"-i", "s/hello/jello/", modelsFolder() + "/lexicon.tsv"});
    microphone.plugIn();
    openPanel();
    record({{kHello}});
    EXPECT_TRUE(appears("正确率 50%"));
    EXPECT_TRUE(appears("漏读了「world!」"));
    EXPECT_TRUE(appears("完整度 50"));
    EXPECT_TRUE(appears("信号三维"));
    showScores("shadowing-comparison");
}

TEST_F(Shadowing, StopsAndMovesOnAfterTheWindowStalled)
{
    microphone.plugIn();
    openPanel();
    // The takes end in turn by finish, next and previous. Next and previous cancel out, so the
    // panel moves between sentences 1 and 2 and does not run past either end of the film.
    for (int take = 0; take < 30; ++take) {
        SCOPED_TRACE(take);
        record({{kSilence}});
        // The window is busy and reads nothing for a moment; the learner stops then.
        std::this_thread::sleep_for(1s);
        if (take % 3 == 0) {
            click("结束并比对");
            EXPECT_TRUE(eventually([&] { return attempt().stage == ShadowingStage::Result; }));
        } else {
            click(take % 3 == 1 ? "shadowing-next-sentence" : "shadowing-previous-sentence");
            EXPECT_TRUE(appears("待录音"));
        }
    }
    EXPECT_TRUE(eventually([&] { return !microphone.isInUse(); }));
}

TEST_F(Shadowing, ADoubleClickOnFinishKeepsTheScoreAndSTwiceIsOnePress)
{
    microphone.plugIn();
    openPanel();
    record({{200}});
    doubleClick(waitForWidget("结束并比对"),
                [&] { return attempt().stage == ShadowingStage::Result; });
    // Had the second click begun a new take, the stage would have left Result and the recording
    // would be gone.
    EXPECT_EQ(attempt().stage, ShadowingStage::Result);
    EXPECT_TRUE(attempt().recordingPath);

    press(Qt::Key_S);
    press(Qt::Key_S);  // not a new panel with the take gone
    EXPECT_EQ(findWidget("shadowing-panel"), nullptr);
}

TEST_F(Shadowing, SaysWhenTheSoundServerGoesAndRecordsOnceItIsBack)
{
    microphone.plugIn();
    openPanel();
    record({{kSilence}});
    microphone.stopServer();
    EXPECT_TRUE(appears("系统的声音服务断开了，录音已中止。它恢复后点「开始录音」再试。"));
    EXPECT_TRUE(appears("本次跟读未完成"));
    // Asked for while the server is down, the take stays pending and starts when the server
    // returns, so nothing is clicked after startServer().
    click("开始录音");
    EXPECT_TRUE(appears("系统的声音服务没有运行，它恢复后会自动开始录音"));

    microphone.startServer();
    waitForWidget("结束并比对");
    // The same wait as in record(), which can't be used here because it would restart the take.
    ASSERT_TRUE(eventually([&] { return !attempt().waveform.normalizedPeaks().empty(); }));
    microphone.say(tones({{200}}));
    click("结束并比对");
    EXPECT_TRUE(appears("跟读已保存"));
}

TEST_F(Shadowing, MovingOnOrClosingAtAnyStageReleasesTheMicrophone)
{
    installToneModels(modelsFolder());
    microphone.plugIn();
    openPanel();
    const auto released = [&] { return eventually([&] { return !microphone.isInUse(); }); };
    QWidget* panel = waitForWidget("shadowing-panel");
    // Moves the panel up by 100 so that its place differs from the default. The next sentence must
    // keep that place, while a panel that is closed and reopened must not.
    drag(waitForWidget("shadowing-drag-handle"), {60, 20}, {60, -80});
    const QPoint place = panel->pos();

    record({{kSilence}});
    press(Qt::Key_L);
    EXPECT_TRUE(appears("第 2 句 · 00:30 – 00:40"));
    EXPECT_TRUE(appears("待录音"));
    EXPECT_TRUE(released());
    EXPECT_EQ(panel->pos(), place);

    click("开始录音");
    click("shadowing-close");
    EXPECT_TRUE(released());

    click("跟读 (S)");
    EXPECT_NE(waitForWidget("shadowing-panel")->pos(), place);
    record({{kSilence}});
    click("结束并比对");
    // R sets a loop and Escape then closes the panel; the loop has to outlive the panel.
    press(Qt::Key_R);
    press(Qt::Key_Escape);
    EXPECT_TRUE(disappears("shadowing-panel"));
    EXPECT_NE(session().loops().loopMode(), LoopMode::None);

    press(Qt::Key_S);
    record({{kSilence}});
    navigator().maybePop();
    EXPECT_TRUE(released());
}

TEST_F(Shadowing, ThePanelOrThePlayerMayCloseAsEachStageBegins)
{
    using enum ShadowingStage;
    installToneModels(modelsFolder());
    microphone.plugIn();
    openPanel();
    for (const bool wholePlayer : {false, true}) {
        for (const ShadowingStage stage : {Preparing, Recording, Analyzing, Result}) {
            // Becomes null when the flow is destroyed, which is how the wait below sees that the
            // panel is really gone. The flow is also the context of the connection, so the handler
            // ends with it.
            const QPointer shadowing(&flow());
            QObject::connect(shadowing, &ShadowingFlow::stageEntered, shadowing, [=] {
                if (shadowing->attempt().stage != stage)
                    return;
                auto* close = qobject_cast<QAbstractButton*>(
                    findWidget(wholePlayer ? "首页" : "shadowing-close"));
                // The click waits for the event loop, because closing at once would destroy the
                // flow while it is still emitting this signal. If the button goes first, the click
                // is dropped.
                QTimer::singleShot(0, close, &QAbstractButton::click);
            });
            // Starting a take is enough to reach the first two stages. The later ones need both
            // words to be said, after which the take ends by itself. The comparison relies on the
            // order of the enumerators.
            if (stage <= Recording)
                click("shadowing-restart");
            else
                record({{kHello}, {kWorld}});
            ASSERT_TRUE(eventually([&] { return !shadowing && !microphone.isInUse(); }));
            if (wholePlayer)
                showPlayer(folder.path("film.mkv"));
            // Each round destroys the panel, so the next one needs a new panel and a new flow.
            pressS();
        }
    }
}

}  // namespace

}  // namespace vl::test
