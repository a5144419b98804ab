/*
 * Checks sound handling from raw samples up to the players. Helpers turn a string of '#' and '.'
 * into 16 kHz samples and a speech result back into such a string, so timings can be read as
 * pictures; later tests run on tones and films made in a temporary folder. Futures are awaited in
 * place, and several failures are told apart by their message text. Where a test reuses a path or
 * a player, its steps depend on their order, since each starts from what the last one left.
 */
#include "support/media.h"
#include "support/test.h"
#include "vl_core/wav.h"
#include "vl_media/audio/audio_clip_player.h"
#include "vl_media/audio/cue_audio_player.h"
#include "vl_media/audio/pcm_levels.h"
#include "vl_media/audio/speech_activity_probe.h"
#include "vl_media/ffmpeg/cue_audio_extractor.h"
#include "vl_media/language_codes.h"
#include "vl_platform/folders.h"

namespace vl {
namespace {

using namespace test;

// Samples at 16 kHz: `step` of each character, at `level` for a '#' and silent otherwise.
QByteArray pcmOf(const QString& pattern, Duration step, qint16 level = 9000)
{
    std::vector<qint16> samples;
    // The product comes before the division: 16000 * 10ms / 1s gives 160 samples, whereas 10ms /
    // 1s in whole numbers would be 0.
    for (const QChar mark : pattern)
        samples.insert(samples.end(), 16000 * step / 1s, mark == '#' ? level : qint16{0});
    // The size is in bytes, two for each sample, and the array copies them, so the vector may go.
    return {reinterpret_cast<const char*>(samples.data()), std::ssize(samples) * 2};
}

QString patternOf(const SpeechActivity& activity)
{
    QString pattern;
    for (const bool voiced : activity.voiced)
        pattern += voiced ? '#' : '.';
    return pattern;
}

TEST(PcmLevels, TheOnsetNeedsTwoLoudFramesInARow)
{
    // The lone loud frame at 10 ms is passed over; the pair at frames 5 and 6 gives 5 * 10 ms. A
    // negative level counts by its size, so -104 is loud, while 103 is not and ends in 0ms.
    EXPECT_EQ(audioOnset(pcmOf(".#...##.", 10ms, -104)), 50ms);
    EXPECT_EQ(audioOnset(pcmOf(".#...##.", 10ms, 103)), 0ms);
    // One byte short, the second loud frame is no longer whole, so the two in a row are not met.
    EXPECT_EQ(audioOnset(pcmOf("..##", 10ms).chopped(1)), 0ms);
}

TEST(PcmLevels, ShortPausesAreFilledAndShortSoundsDropped)
{
    // Each mark is 20 ms. The gap of 10 frames is filled and those of 11 stay; the sound of 5
    // frames is dropped and those of 6 stay. The first two sounds have 3 frames each and survive
    // only because the gap between them is filled before short sounds are dropped: 3 + 10 + 3
    // makes 16.
    const QString heard = "..###..........###...........######...........#####...........######..";
    const QString taken = "..################...........######...........................######..";
    EXPECT_EQ(patternOf(speechActivityFromPcm(pcmOf(heard, 20ms), {})), taken);
    EXPECT_THAT(speechActivityFromPcm(pcmOf(heard, 20ms), {.bitsPerSample = 32}).voiced,
                testing::IsEmpty());
}

TEST(WavPcm, FindsTheSamplesBehindOtherChunksButNotBeforeTheFormat)
{
    QByteArray wav = monoWavOf(QByteArray(64, '\0'), 48000);
    EXPECT_EQ(readWavPcmHeader(wav).value().dataOffset, 44);
    // Byte 36 is where the data chunk began. The inserted chunk tells a size of 3 but takes 12
    // bytes, 8 of header, 3 of content and one of padding to an even length, so the samples move
    // from 44 to 56.
    wav.insert(36, QByteArrayView("LIST\3\0\0\0abc\0", 12));
    EXPECT_EQ(readWavPcmHeader(wav).value().dataOffset, 56);
    EXPECT_EQ(readWavPcmHeader(wav).value().sampleRate, 48000);
    // The data chunk's header ends at byte 56, so 55 bytes cut it short.
    EXPECT_FALSE(readWavPcmHeader(wav.left(55)));
    // replace() alters the array itself, so this check has to come last.
    EXPECT_FALSE(readWavPcmHeader(wav.replace("fmt ", "data")));
}

TEST(WavPcm, WritesTheVoiceAsLittleEndianSamplesAtItsRate)
{
    const QByteArray wav = monoWavOf(VoiceSamples{1, -2});
    const auto header = readWavPcmHeader(wav).value();
    EXPECT_EQ(header.sampleRate, kVoiceSampleRate);
    EXPECT_EQ(header.bitsPerSample, 16);
    EXPECT_EQ(wav.sliced(header.dataOffset), QByteArray::fromHex("0100feff"));
    // 0x28 is 40: the 48 bytes of the file less the 8 of its tag and size.
    EXPECT_EQ(wav.mid(4, 4), QByteArray::fromHex("28000000"));  // all that follows the size
}

TEST(SpeechActivityProbe, FindsToneBurstsAtTheirTimesInTheWindow)
{
    const TempFolder folder;
    const QString path =
        makeToneBursts(folder, "a.flac", 30s, {{1s, 2s}, {12s, 13500ms}, {16s, 17s}, {25s, 26s}});
    // The expected indices count from 10 s, not 10.7 s: the burst at 12 s starts at 2 s / 20 ms =
    // 100 and ends at 175, the next starts at 300, and 75 + 50 frames are voiced. The bursts at 1
    // s and 25 s lie outside the window.
    const SpeechActivity activity =
        must(await(MpvSpeechActivityProbe::analyzeWindow(path, 10700ms, 10s)));
    EXPECT_NEAR(activity.voiced.size(), 500, 5);
    const QString pattern = patternOf(activity);
    EXPECT_NEAR(pattern.indexOf('#'), 100, 2);
    EXPECT_NEAR(pattern.indexOf("#."), 175, 2);
    EXPECT_NEAR(pattern.lastIndexOf(".#"), 300, 2);
    EXPECT_NEAR(activity.voicedFrames(), 125, 6);
    EXPECT_TRUE(QDir(privateTemporaryFolder()).isEmpty());
}

TEST(SpeechActivityProbe, SaysWhyThereIsNoAnswer)
{
    const TempFolder folder;
    // The last two sources decode well and still give no answer: one has no sound in it, the other
    // a steady hum with no quiet parts to set it off from.
    for (const auto& [source, message] : std::vector<std::pair<QString, QString>>{
             {"", "没有可读取的音轨"},
             {folder.path("missing.mp4"), "音轨解码没有产出数据，可手动微调偏移"},
             {makeVideo(folder, "mute.mp4", {.audio = {}}), "音轨解码没有产出数据，可手动微调偏移"},
             {makeToneBursts(folder, "silence.wav", 3s, {}),
              "这段音轨里没有检测到语音，可手动微调偏移"},
             {makeTone(folder, "hum.wav", 3s), "这段音轨人声与背景音分不开，可手动微调偏移"}})
        EXPECT_THAT(await(MpvSpeechActivityProbe::analyze(source)), FailsWith(message));
}

TEST(AudioOnsetProbe, MeasuresAClipAgainOnceItHasChanged)
{
    const TempFolder folder;
    MpvAudioOnsetProbe probe;
    const QString clip = makeToneBursts(folder, "a.wav", 1s, {{300ms, 600ms}});
    // The answer stays 50 ms ahead of the sound, which begins at 300 ms. For a sound at 20 ms the
    // same margin would fall below zero, and the answer stops at 0ms.
    EXPECT_EQ(await(probe.leadingSilence(clip)), 250ms);
    // The same path gets new content, so an answer remembered by path alone would still be 250ms.
    makeToneBursts(folder, "a.wav", 2s, {{20ms, 600ms}});
    EXPECT_EQ(await(probe.leadingSilence(clip)), 0ms);
    EXPECT_EQ(await(probe.leadingSilence(folder.write("b.mp3", "no sound"))), 0ms);
}

TEST(AudioClipPlayer, PlaysAClipAndReportsOneThatItCannotRead)
{
    const TempFolder folder;
    const QString clip = makeToneBursts(folder, "a.mp3", 1s, {{300ms, 600ms}});
    MpvAudioClipPlayer player(true);
    player.warmUp();
    EXPECT_THAT(await(player.play(clip)), IsOk());
    EXPECT_THAT(await(player.play(folder.path("missing.mp3"))), FailsWith("读音播放失败"));
    // Disposing has to settle a clip that is still playing, or whoever awaits it would wait on.
    const Future<Result<>> interrupted = player.play(clip);
    player.dispose();
    EXPECT_THAT(await(interrupted), FailsWith("发音播放器已释放"));
}

TEST(CueAudioPlayer, OnlyTheLatestStretchPlaysAndFinishesOnce)
{
    const TempFolder folder;
    const QString film =
        makeVideo(folder, "a.mkv", {.seconds = 100, .audio = {{440, "eng"}, {880, "jpn"}}});
    MpvCueAudioPlayer player;
    int finished = 0;
    QObject::connect(&player, &CueAudioPlayer::finished, [&] { ++finished; });

    // This stretch would run for 90 s. The next request cancels it, and the count of 1 below shows
    // that the cancelled one does not report an end of its own.
    const auto superseded = player.play({.source = film, .start = 0s, .end = 90s});
    EXPECT_THAT(await(player.play(
                    {.source = film, .start = 10s, .end = 10500ms, .audioLanguage = "ja-JP"})),
                IsOk());
    EXPECT_THAT(await(superseded), FailsWith("Cancelled"));
    ASSERT_TRUE(eventually([&] { return finished == 1; }));

    // The end lies beyond the film's 100 s, so the stretch must finish where the film does.
    must(await(player.play({.source = film, .start = 99500ms, .end = 200s})));
    ASSERT_TRUE(eventually([&] { return finished == 2; }));

    EXPECT_THAT(await(player.play({.source = folder.path("missing.mp4"), .end = 1s})),
                FailsWith("这句台词取不到原片上的这一段，稍后再点"));
    // With no end given, the range is empty and is refused.
    EXPECT_THAT(await(player.play({.source = film})), FailsWith("这句台词没有有效的时间范围"));
    player.dispose();
    EXPECT_THAT(await(player.play({.source = film, .end = 1s})), FailsWith("台词播放器已释放"));
    // None of the refused requests counted as a finish.
    EXPECT_EQ(finished, 2);
}

TEST(LanguageCodes, GiveOneKeyAndEveryCodeToTry)
{
    // Case, outer spaces and the region do not matter to the key. The key and the codes can differ
    // in being there: "und" has no key, yet is still a code to try.
    for (const auto& [tag, key, codes] :
         std::vector<std::tuple<QString, QString, QString>>{{" en-US", "en", "eng en"},
                                                            {"zh-CN", "zh", "chi zh zho"},
                                                            {"ZHO", "zh", "zho chi"},
                                                            {"fr_CA", "fr", "fra fr fre"},
                                                            {"nl", "nl", "nl"},
                                                            {"und", "", "und"},
                                                            {" ", "", ""}}) {
        EXPECT_EQ(cueLanguageKey(tag), key);
        EXPECT_EQ(cueAudioLanguageTags(tag).join(' '), codes);
    }
}

TEST(CueAudioExtractor, CutsTheTrackInTheAskedLanguageOrLeavesNothing)
{
    const TempFolder folder;
    const CueAudioExtractor extractor("ffmpeg");
    // The pitch tells which track was cut: "zh" must find the one tagged "zho". The referer and
    // agent must do no harm to the cut from a local file.
    const CueAudioRequest request{
        .input = makeVideo(folder, "a.mkv", {.audio = {{440, "eng"}, {880, "zho"}}}),
        .start = 1s,
        .end = 3s,
        .output = folder.path("clips/a.m4a"),
        .languageTag = "zh",
        .referer = "http://page.test/",
        .userAgent = "Agent"};
    ASSERT_TRUE(await(extractor.extract(request)));
    EXPECT_NEAR(pitchOf(request.output), 880, 50);

    // Both copies keep the output path, where the good clip still lies, so a failed cut must clear
    // away an older file too.
    CueAudioRequest inFrench = request;
    inFrench.languageTag = "fr";
    CueAudioRequest pastTheEnd = request;
    pastTheEnd.start = 60s;
    pastTheEnd.end = 62s;
    for (const CueAudioRequest& hopeless : {inFrench, pastTheEnd}) {
        EXPECT_FALSE(await(extractor.extract(hopeless)));
        EXPECT_FALSE(QFile::exists(request.output));
    }
}

TEST(CueAudioExtractor, OutsideTextAddsNeitherHeadersNorOptions)
{
    // Line breaks are taken out of the referer and agent, so "X: 1" stays part of one header
    // value. The output becomes a full path, because a bare "-f" would be read as an option.
    const QStringList arguments = cueAudioExtractArgs({.input = "http://a.test/v",
                                                       .end = 1s,
                                                       .output = "-f",
                                                       .referer = "r\r\nX: 1",
                                                       .userAgent = "a\nb"},
                                                      {});
    EXPECT_THAT(arguments, testing::IsSupersetOf({QString("Referer: rX: 1\r\n"), QString("ab")}));
    EXPECT_EQ(arguments.last(), QDir::current().filePath("-f"));
}

}  // namespace
}  // namespace vl
