/*
 * Checks the scoring of speech stage by stage: reference text to words, samples to pauses and
 * pitch, and phoneme log probabilities to aligned segments, scores and verdicts. The signal cases
 * use synthetic tones and a provider without a phoneme model. The phoneme cases need no audio:
 * hearing() builds a matrix in which each frame names one class, so the expected result can be
 * read off the frame list.
 */
#include "support/speech.h"
#include "support/test.h"
#include "vl_speech_assessment/assessment_aggregator.h"
#include "vl_speech_assessment/assessment_locale.h"
#include "vl_speech_assessment/assessment_provider.h"
#include "vl_speech_assessment/pcm_signal.h"
#include "vl_speech_assessment/phoneme_verdicts.h"
#include "vl_speech_assessment/reference_normalizer.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

// A symbol's position is its class id. Class 0 is the blank that keeps repeats apart: {1, 0, 1} is
// two s, {1, 1} is one.
const QStringList kSymbols{"<pad>", "s", "z", "n", "m"};

// Each frame is all but sure of one class.
PhonemeLogits hearing(const std::vector<int>& frames, LexiconLookup reference)
{
    // One row of kClasses values per frame, stored end to end. The heard class gets 0, the log of
    // certainty, and the others -9.
    PhonemeLogits logits{std::vector(frames.size() * PhonemeLogits::kClasses, -9.0F),
                         std::move(reference), kSymbols};
    for (size_t frame = 0; frame < frames.size(); ++frame)
        logits.logProbs[frame * PhonemeLogits::kClasses + frames[frame]] = 0;
    return logits;
}

Result<AssessmentResult> assess(AssessmentRequest request)
{
    // The provider is a temporary, so awaiting in the same expression keeps it alive until the
    // answer is there.
    return await(SignalAssessmentProvider(AssessmentLanguagePack::signalOnly(), nullptr)
                     .assess(std::move(request)));
}

TEST(Reference, IsReducedToWordsOfAKnownLanguage)
{
    // Tags, bracketed sounds and digits go, the curly apostrophe becomes straight, and Chinese is
    // split by character and put after the Latin words.
    EXPECT_THAT(normalizeReference("我们 Don’t {\\an8}stop <i>now</i> [door] 101!"),
                ElementsAre("don't", "stop", "now", "我", "们"));
    for (const auto& [tag, language] : {std::pair{"en_US", "en"},
                                        {" zh-Hant-TW", "zh"},
                                        {"yue", "zh"},
                                        {"Eng", "en"},
                                        {"und", ""},
                                        {"ze", ""},
                                        {"e1", ""}})
        EXPECT_EQ(primaryLanguageOf(tag).value_or(""), language) << tag;
    EXPECT_TRUE(supportsEnglishPhonemes({}, "Go"));
    EXPECT_FALSE(supportsEnglishPhonemes({}, "走吧"));
    EXPECT_FALSE(supportsEnglishPhonemes("ja", "Go"));
}

TEST(Signal, BridgesShortGapsDropsClicksAndFindsThePitch)
{
    const SignalFeatures features = analyzeSignal(tones({{200},
                                                         {kSilence, 120ms},
                                                         {200},
                                                         {kSilence, 130ms},
                                                         {200},
                                                         {kSilence},
                                                         {200, 10ms},
                                                         {kSilence}}));
    // Of the two gaps between the long tones, 120 and 130 ms, just one counts as a pause.
    EXPECT_EQ(features.pauseCount, 1);
    EXPECT_EQ(features.longestPause, 120ms);
    EXPECT_EQ(features.voicedDuration, 1330ms);
    // The pitch as a semitone number where 440 Hz is 69: 69 + 12 * log2(200 / 440) = 55.35.
    EXPECT_NEAR(features.semitones.at(0), 55.35, 0.01);
}

TEST(Assessment, LongPausesCostFluencyAndMistakesBecomeTips)
{
    const QString line = "one two three";
    const auto smooth = must(assess({.samples = tones({{200, 1150ms}}), .referenceText = line}));
    EXPECT_NEAR(smooth.scores.fluency, 100, 0.5);
    EXPECT_FALSE(smooth.scores.completeness);

    const auto halting =
        must(assess({.samples = tones({{200, 570ms}, {kSilence, 1510ms}, {200, 570ms}}),
                     .referenceText = line,
                     .diff = compareShadowing(line, "won two three")}));
    EXPECT_NEAR(halting.scores.fluency, 100 - 28 * 2 / 3.0 - 22 - 12 * 0.568, 0.5);
    // Two of the three words match: 2 / 3 = 66.7. Without a diff, as in the smooth case, there is
    // no completeness.
    EXPECT_NEAR(*halting.scores.completeness, 66.7, 0.1);
    EXPECT_THAT(halting.practiceItems,
                ElementsAre(PracticeItem{"one", "读成了「won」"},
                            PracticeItem{"停顿", "最长停顿 1.5 秒，试着连起来读"},
                            PracticeItem{"语调", "语调偏平，试着强调重音词"}));
    EXPECT_THAT(halting.notes, ElementsAre("音素准确度需要下载音素模型后启用。"));
    EXPECT_NEAR((DimensionScores{80, {}, 60, 70}.overall()), 73.6, 1e-9);

    // 3199 samples are too few to score; one more passes the length check and is then refused for
    // holding no voice.
    EXPECT_THAT(assess({.samples = VoiceSamples(3199)}), FailsWith("未采集到有效音频，无法评分"));
    EXPECT_THAT(assess({.samples = VoiceSamples(3200)}),
                FailsWith("没有检测到有效人声，建议靠近麦克风重录"));
}

TEST(Gop, AlignsRepeatsAndScoresAgainstLikelyConfusions)
{
    PhonemeLogits logits = hearing({0, 1, 1, 0, 1, 4, 0}, {{1, 1, 3}, {1, 0, 2}});
    logits.logProbs[5 * PhonemeLogits::kClasses + 3] = -1;  // an n that sounds more like an m
    const auto segments = ctcForcedAlign(logits);
    // Each segment gives the phoneme's place, its class and its first and last frame. The blank in
    // frame 3 splits the two s into frames 1-2 and frame 4.
    EXPECT_THAT(segments, ElementsAre(AlignmentSegment{0, 1, 1, 2}, AlignmentSegment{1, 1, 4, 4},
                                      AlignmentSegment{2, 3, 5, 5}));

    const auto rivals =
        resolveCompetitorIds(AssessmentLanguagePack::gop("", "").confusionGroups, kSymbols);
    const auto gop = aggregateGop({1, 0, 2}, scorePhonemes(rivals, logits, segments), kSymbols);
    EXPECT_EQ(gop.phonemeScores.at(2).closest, "m");
    EXPECT_EQ(gop.phonemeScores.at(2).score, 88);
    EXPECT_FALSE(gop.wordScores.at(1).score);
    // The first word's one phoneme scores 100. The last word has 100 and 88: 0.7 of their mean 94
    // plus 0.3 of the worst, 88, is 92.2. The word without phonemes isn't counted, so this is (100
    // + 92.2) / 2 = 96.1.
    EXPECT_NEAR(gop.accuracy, (100 + 94 * 0.7 + 88 * 0.3) / 2, 1e-9);

    const PhonemeLogits silence = hearing({0, 0, 0}, {{1}, {1}});
    const auto unheard =
        aggregateGop({1}, scorePhonemes(rivals, silence, ctcForcedAlign(silence)), kSymbols);
    EXPECT_TRUE(unheard.phonemeScores.at(0).unreliable);
    EXPECT_EQ(unheard.accuracy, 0);
}

TEST(Verdicts, JudgeEachWordByItsShareOfPhonemes)
{
    using enum WordPhonemeVerdict;
    // Repeats merge and blanks go, so the frames m s s _ s n m become m s s n m.
    const auto heard = greedyPhoneDecode(hearing({4, 1, 1, 0, 1, 3, 4}, {}));
    const auto verdicts =
        buildPhonemeVerdicts({{1, 1, 3, 2}, {2, 0, 2}}, heard, kSymbols, {"a", "b", "c"});
    EXPECT_EQ(verdicts.heardText, "m s s n m");
    EXPECT_EQ(verdicts.extraText, "m");
    EXPECT_EQ(verdicts.words[0].verdict(), Hit);
    EXPECT_EQ(verdicts.words[1].verdict(), Unassessed);
    EXPECT_EQ(verdicts.words[2].verdict(), Partial);
    EXPECT_EQ(verdicts.words[2].heardText, "n m");
    // The words own s s, nothing, and n z. The z was heard as m, so one of the two words that can
    // be judged is a hit.
    EXPECT_EQ(verdicts.hitRate(), 0.5);
    EXPECT_EQ(buildPhonemeVerdicts({{1}, {1}}, {}, kSymbols, {"a"}).words[0].verdict(), Miss);
}

}  // namespace

}  // namespace vl::test
