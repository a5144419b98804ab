/*
 * Records from a virtual microphone and checks the samples, the file and the failures, then checks
 * the levels drawn as a waveform. A recorder serves one recording: start opens the device,
 * amplitude reports levels meanwhile, and stop answers the path of the file, or nothing when no
 * sound was taken. The tests also take the sound server away, freeze it, or stop and drop a
 * recorder while it is still opening. Much of this arrives through the event loop, so they poll
 * with eventually rather than assume a moment.
 */
#include "support/speech.h"
#include "support/test.h"
#include "vl_audio/shadowing_recorder.h"
#include "vl_audio/waveform_model.h"

namespace vl::test {
namespace {

TEST(Recorder, WritesWhatTheMicrophoneHearsAndReleasesIt)
{
    VirtualMicrophone microphone;
    // No device is plugged in yet, so opening fails, while stopping a recorder that never started
    // is no failure: it succeeds with no path.
    EXPECT_THAT(await(ShadowingRecorder().start()),
                FailsWith("未检测到可用的麦克风，请连接或启用麦克风后再试"));
    EXPECT_FALSE(must(await(ShadowingRecorder().stop())));
    microphone.plugIn();
    EXPECT_TRUE(await(ShadowingRecorder::hasInputDevice()));

    ShadowingRecorder recorder;
    double loudest = 0;
    QObject::connect(&recorder, &ShadowingRecorder::amplitude,
                     [&](double level) { loudest = std::max(loudest, level); });
    must(await(recorder.start()));
    // A recorder cannot be started twice; the refusal must leave the running recording untouched,
    // as the next checks show.
    EXPECT_THAT(await(recorder.start()), FailsWith("录音器已释放"));
    EXPECT_TRUE(microphone.isInUse());
    microphone.say(tones({{440, 1s}}));
    EXPECT_TRUE(eventually([&] { return loudest > 0.15; }));

    const QString path = must(await(recorder.stop())).value();
    // Stopping again answers the same path instead of failing or writing another file.
    EXPECT_EQ(must(await(recorder.stop())), path);
    EXPECT_TRUE(eventually([&] { return !microphone.isInUse(); }));
    // Read by an outside tool, the header must declare 16-bit mono at 16 kHz and as many samples
    // as the recorder holds in memory.
    const QByteArray format =
        runTool("ffprobe", {"-show_entries", "stream=codec_name,sample_rate,channels,duration_ts",
                            "-of", "csv=p=0", path});
    EXPECT_EQ(format.trimmed(),
              "pcm_s16le,16000,1," + QByteArray::number(std::ssize(recorder.samples())));
}

TEST(Recorder, SaysWhenTheSoundServerGoesAndRecordsAgainOnceItIsBack)
{
    VirtualMicrophone microphone;
    microphone.plugIn();
    ShadowingRecorder recorder;
    bool interrupted = false;
    QObject::connect(&recorder, &ShadowingRecorder::interrupted, [&] { interrupted = true; });
    must(await(recorder.start()));
    microphone.say(tones({{440, 200ms}}));
    // Some sound must have arrived before the server goes, otherwise stop would have nothing to
    // keep and no path to answer.
    ASSERT_TRUE(eventually([&] { return !recorder.samples().empty(); }));

    microphone.stopServer();
    EXPECT_TRUE(eventually([&] { return interrupted; }));
    EXPECT_TRUE(must(await(recorder.stop())));  // what came before is kept
    EXPECT_FALSE(await(ShadowingRecorder::hasInputDevice()));
    // With no server the failure is a NoInputDeviceFailure, but its text differs from that of a
    // missing microphone and promises that recording will resume.
    const auto refused = await(ShadowingRecorder().start());
    EXPECT_THAT(refused, FailsWith("系统的声音服务没有运行，它恢复后会自动开始录音"));
    EXPECT_TRUE(!refused && refused.error().is<NoInputDeviceFailure>());

    microphone.startServer();
    EXPECT_TRUE(await(ShadowingRecorder::hasInputDevice()));
    // A new recorder is needed, as the interrupted one has been stopped.
    ShadowingRecorder again;
    double loudest = 0;
    QObject::connect(&again, &ShadowingRecorder::amplitude,
                     [&](double level) { loudest = std::max(loudest, level); });
    must(await(again.start()));
    microphone.say(tones({{440, 1s}}));
    EXPECT_TRUE(eventually([&] { return loudest > 0.15; }));
}

TEST(Recorder, TakesAFrozenSoundServerForAMissingOneAndRecordsOnceItGoesOn)
{
    VirtualMicrophone microphone;
    microphone.plugIn();
    // A frozen server still exists but answers nothing, so requests hang instead of failing at
    // once.
    microphone.freezeServer();
    // The sound library itself gives up on an unanswered request after 30 s: an answer well
    // before that is the recorder's own.
    constexpr Duration kBeforeTheLibraryGivesUp = 15s;
    EXPECT_FALSE(await(ShadowingRecorder::hasInputDevice(), kBeforeTheLibraryGivesUp));
    ShadowingRecorder refused;
    // The same failure is expected as for a stopped server, and within 15 s, half the library's
    // own limit.
    const auto opened = await(refused.start(), kBeforeTheLibraryGivesUp);
    EXPECT_THAT(opened, FailsWith("系统的声音服务没有运行，它恢复后会自动开始录音"));
    EXPECT_TRUE(!opened && opened.error().is<NoInputDeviceFailure>());
    // The refused attempt left no recording behind, so stop succeeds with no path.
    EXPECT_FALSE(must(await(refused.stop())));

    // Going on after the freeze is enough: the server is not restarted, and both the query and a
    // new recorder work again.
    microphone.thawServer();
    EXPECT_TRUE(await(ShadowingRecorder::hasInputDevice()));
    ShadowingRecorder recorder;
    must(await(recorder.start()));
    microphone.say(tones({{440, 200ms}}));
    EXPECT_TRUE(eventually([&] { return !recorder.samples().empty(); }));
}

TEST(Recorder, KeepsWhatWasSaidWhileTheWindowWasBusyWhenItStops)
{
    VirtualMicrophone microphone;
    microphone.plugIn();
    ShadowingRecorder recorder;
    must(await(recorder.start()));
    // Plays the tone as a flow, since waiting for it here would run the event loop and let the
    // recorder read along.
    Scope speaking;
    speaking.spawn([&]() -> Task<> { co_await microphone.saying(tones({{440, 1s}})); });
    std::this_thread::sleep_for(2s);  // the window reads nothing meanwhile, and then stops
    // The waiting sound has to be collected by stop itself; dropping it would leave few or no loud
    // samples.
    const QString path = must(await(recorder.stop())).value();

    const auto loud = std::ranges::count_if(recorder.samples(),
                                            [](std::int16_t sample) { return sample > 5000; });
    EXPECT_GT(loud, kVoiceSampleRate / 8);  // a third of the 1 s tone lies above half its height
    // The file is a 44-byte WAV header followed by two bytes per sample, so its size shows that
    // all samples in memory were written.
    EXPECT_EQ(QFileInfo(path).size(), 44 + 2 * std::ssize(recorder.samples()));
}

TEST(Recorder, MayBeStoppedOrDroppedWhileItOpens)
{
    VirtualMicrophone microphone;
    microphone.plugIn();
    // Opening races with stopping, so the sequence is repeated to meet different moments of it;
    // the trace names the round that failed.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ShadowingRecorder stopped;
        // The future is kept and not awaited, so stop comes while the device is still opening.
        // Stop answers no path, and the pending start fails instead of hanging.
        const auto opening = stopped.start();
        EXPECT_FALSE(must(await(stopped.stop())));
        EXPECT_THAT(await(opening), FailsWith("录音器已释放"));

        auto dropped = std::make_unique<ShadowingRecorder>();
        const auto dropping = dropped->start();
        // Destroying the recorder cancels the pending start, and its waiter gets the failure for a
        // cancellation, not the one for a stopped recorder.
        dropped.reset();
        EXPECT_THAT(await(dropping), FailsWith("已取消"));
    }
    // An opening that finished after its recorder was gone must not keep the device.
    EXPECT_TRUE(eventually([&] { return !microphone.isInUse(); }));
}

TEST(Waveform, ScalesToTheLoudestAndKeepsThePeaksOfALongRecording)
{
    using testing::DoubleEq;
    WaveformModel waveform;
    for (const double level : {0.1, 0.4, 0.2})
        waveform.addAmplitude(level);
    // The values fit 0.02 + 0.98 * level / loudest: 0.1 of 0.4 gives 0.265, 0.2 gives 0.51, and
    // the loudest gives 1. Silence would thus still show a small bar.
    EXPECT_THAT(waveform.normalizedPeaks(),
                testing::ElementsAre(DoubleEq(0.265), 1, DoubleEq(0.51)));
    // Makes 141 levels, one more than the 140 peaks that come back. The loudest must survive the
    // reduction, and it now stands at the front.
    for (int i = 0; i < 138; ++i)
        waveform.addAmplitude(0);
    EXPECT_EQ(waveform.normalizedPeaks().size(), 140);
    EXPECT_EQ(waveform.normalizedPeaks().front(), 1);
}

}  // namespace

}  // namespace vl::test
