/*
 * Feeds finished shadowing attempts to resultNotice and compares the whole sentence shown to the
 * learner. The answer depends on the attempt's signals together with the reference line and the
 * verdict scope. Each table row starts from the same defaults and states just what differs, so a
 * row shows which signal wins over the silent microphone that the defaults describe.
 */
#include "support/test.h"
#include "vantrel_player/player/study/shadowing/shadowing_attempt.h"

namespace vl::test {
namespace {

constexpr auto kLine = "Good night.";
// The common ending of three notices. It is a plain character pointer, so the text joined in front
// of it has to be a QString.
constexpr auto kSignalOnly = "本次给录音、回放与完整度/流利度/节奏。";

// The defaults describe an English line with a speech model, no transcript, no verdicts and a peak
// of zero. Designated initialisers must follow the order of these fields, so moving one breaks the
// rows that name it.
struct Ending {
    const char* name;
    QString reference = kLine;
    VerdictScope scope = VerdictScope::Applicable;
    bool hasSpeechModel = true;
    QString transcript;
    double peakLevel = 0;
    std::optional<QString> unavailableReason;
    bool hasVerdicts = false;
    QString expected;
};

TEST(ShadowingNotice, SaysWhatAFinishedAttemptCanAndCannotTell)
{
    // Two characters fifteen times make 30, enough to pass the limit of 24 and bring out the
    // ellipsis.
    const QString thirtyHanzi = QString("晚安").repeated(15);
    const Ending endings[] = {
        {.name = "a peak of exactly one percent counts as sound",
         .peakLevel = 0.01,
         .expected = "麦克风收到了声音（峰值 1.0%），但未识别出文字。"},
        {.name = "below it the microphone is blamed",
         .peakLevel = 0.0034,
         .expected =
             "麦克风几乎没有收到声音（峰值 0.3%）。请检查麦克风与系统输入设备后点「重录」。"},
        {.name = "another script is quoted in its first 24 characters",
         .transcript = thirtyHanzi,
         .expected =
             "识别结果与本句语言不一致：原句是英文，识别到中文「" + thirtyHanzi.left(24) + "…」。"},
        {.name = "free shadowing that heard nothing",
         .reference = "",
         .scope = VerdictScope::NoReference,
         .expected = "未获取到识别文字，可点「重录」再试。"},
        {.name = "free shadowing that heard something",
         .reference = "",
         .scope = VerdictScope::NoReference,
         .transcript = "good night",
         .expected = "自由跟读不做逐词核对：本次给识别文字、可懂度与完整度/流利度/节奏。"},
        {.name = "without a speech model nothing is said of the transcript",
         .scope = VerdictScope::NoModel,
         .hasSpeechModel = false,
         .expected = QString("本机未装配音素模型：") + kSignalOnly},
        {.name = "a recogniser that did not start",
         .unavailableReason = "内置语音识别未就绪",
         .expected = QString("本机语音识别不可用：内置语音识别未就绪。") + kSignalOnly},
        {.name = "a line in another language",
         .reference = "晚安。",
         .scope = VerdictScope::NotEnglish,
         .transcript = "晚安",
         .expected = "逐词核对只覆盖英语：本次给识别文字、可懂度与完整度/流利度/节奏。"},
        {.name = "verdicts need no explaining", .hasVerdicts = true, .expected = ""},
        {.name = "phonemes that gave no verdicts and no transcript",
         .hasSpeechModel = false,
         .expected = QString("本地音素核对此句没给出结果，也没有拿到识别文字：") + kSignalOnly},
    };
    for (const Ending& ending : endings) {
        // A new attempt for each row keeps verdicts or a reason set by one row out of the next.
        ShadowingAttempt attempt;
        attempt.hasSpeechModel = ending.hasSpeechModel;
        attempt.transcript = ending.transcript;
        attempt.peakLevel = ending.peakLevel;
        attempt.unavailableReason = ending.unavailableReason;
        // Default-made verdicts suffice: that they are present, not what they hold, empties the
        // notice, although the peak is zero and the transcript empty.
        if (ending.hasVerdicts)
            attempt.verdicts.emplace();
        EXPECT_EQ(resultNotice(attempt, ending.reference, ending.scope), ending.expected)
            << ending.name;
    }
}

}  // namespace
}  // namespace vl::test
