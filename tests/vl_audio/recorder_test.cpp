#include "support/speech.h"
#include "support/test.h"
#include "vl_audio/shadowing_recorder.h"
#include "vl_audio/waveform_model.h"

namespace vl::test {
namespace {

TEST(Recorder, WritesWhatTheMicrophoneHearsAndReleasesIt)
{
    VirtualMicrophone microphone;
    ShadowingRecorder recorder;
    EXPECT_THAT(recorder.start(), FailsWith("未检测到可用的麦克风，请连接或启用麦克风后再试"));
    EXPECT_FALSE(must(await(ShadowingRecorder().stop())));
    microphone.plugIn();
    ASSERT_TRUE(eventually(ShadowingRecorder::hasInputDevice));

    double loudest = 0;
    QObject::connect(&recorder, &ShadowingRecorder::amplitude,
                     [&](double level) { loudest = std::max(loudest, level); });
    must(recorder.start());
    EXPECT_TRUE(microphone.isInUse());
    microphone.say(tones({{440, 1s}}));
    EXPECT_TRUE(eventually([&] { return loudest > 0.15; }));

    const QString path = must(await(recorder.stop())).value();
    EXPECT_EQ(must(await(recorder.stop())), path);
    EXPECT_TRUE(eventually([&] { return !microphone.isInUse(); }));
    const QByteArray format =
        runTool("ffprobe", {"-show_entries", "stream=codec_name,sample_rate,channels,duration_ts",
                            "-of", "csv=p=0", path});
    EXPECT_EQ(format.trimmed(),
              "pcm_s16le,16000,1," + QByteArray::number(std::ssize(recorder.samples())));
}

TEST(Waveform, ScalesToTheLoudestAndKeepsThePeaksOfALongRecording)
{
    using testing::DoubleEq;
    WaveformModel waveform;
    for (const double level : {0.1, 0.4, 0.2})
        waveform.addAmplitude(level);
    EXPECT_THAT(waveform.normalizedPeaks(),
                testing::ElementsAre(DoubleEq(0.265), 1, DoubleEq(0.51)));
    for (int i = 0; i < 138; ++i)
        waveform.addAmplitude(0);
    EXPECT_EQ(waveform.normalizedPeaks().size(), 140);
    EXPECT_EQ(waveform.normalizedPeaks().front(), 1);
}

}  // namespace

}  // namespace vl::test
