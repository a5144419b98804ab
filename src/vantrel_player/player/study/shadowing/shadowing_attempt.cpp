/*
 * Chooses the one sentence that explains a finished shadowing attempt. resultNotice() goes through
 * the possible reasons in order of precedence and returns at the first that fits;
 * transcriptNotice() covers the cases where the transcript itself is the trouble. Nothing here
 * changes the attempt.
 */
#include "vantrel_player/player/study/shadowing/shadowing_attempt.h"

namespace vl {
namespace {

QString scriptWord(const QString& text)
{
    const WritingScript script = dominantWritingScript(text);
    if (script == WritingScript::Other)
        return "其他语言";
    return script == WritingScript::Latin ? "英文" : "中文";
}

QString preview(const QString& text)
{
    constexpr size_t kLength = 24;
    // Counts code points instead of UTF-16 units, so the cut cannot split a surrogate pair. A text
    // of 30 is shown as its first 24 and an ellipsis.
    const std::u32string points = text.toStdU32String();
    return points.size() <= kLength ? text
                                    : QString::fromStdU32String(points.substr(0, kLength)) + "…";
}

// What is wrong with the transcript of a recogniser that ran.
std::optional<QString> transcriptNotice(const ShadowingAttempt& attempt, const QString& reference,
                                        VerdictScope scope)
{
    constexpr double kAudibleLevel = 0.01;
    const QString& heard = attempt.transcript;
    if (isWritingScriptMismatch(reference, heard))
        return QString("识别结果与本句语言不一致：原句是%1，识别到%2「%3」。")
            .arg(scriptWord(reference), scriptWord(heard), preview(heard));
    if (!heard.isEmpty())
        return std::nullopt;
    if (scope == VerdictScope::NoReference)
        return "未获取到识别文字，可点「重录」再试。";
    // The level is a fraction of 1: a peak of 0.0234 reads as 2.3%, and the threshold of 0.01 is
    // 1.0%.
    const QString peak = QString::number(attempt.peakLevel * 100, 'f', 1) + '%';
    if (attempt.peakLevel >= kAudibleLevel)
        return "麦克风收到了声音（峰值 " + peak + "），但未识别出文字。";
    return "麦克风几乎没有收到声音（峰值 " + peak + "）。请检查麦克风与系统输入设备后点「重录」。";
}

}  // namespace

QString resultNotice(const ShadowingAttempt& attempt, const QString& reference, VerdictScope scope)
{
    // Verdicts speak for themselves, so the notice is empty.
    if (attempt.verdicts)
        return {};
    const bool heard = !attempt.transcript.isEmpty();
    const QString offer = heard ? "本次给识别文字、可懂度与完整度/流利度/节奏。"
                                : "本次给录音、回放与完整度/流利度/节奏。";
    // Comes before the look at the transcript: a recogniser that did not start would otherwise be
    // reported as a microphone that heard nothing.
    if (attempt.unavailableReason)
        return "本机语音识别不可用：" + *attempt.unavailableReason + "。" + offer;
    // A transcript notice counts only with a speech model. Without one an empty transcript is to
    // be expected, and the scope gives the reason below.
    if (const auto notice = transcriptNotice(attempt, reference, scope);
        notice && attempt.hasSpeechModel)
        return *notice;
    switch (scope) {
    case VerdictScope::NoReference:
        return "自由跟读不做逐词核对：" + offer;
    case VerdictScope::NoModel:
        return "本机未装配音素模型：" + offer;
    case VerdictScope::NotEnglish:
        return "逐词核对只覆盖英语：" + offer;
    case VerdictScope::Applicable:
        break;
    }
    // Reached when the phonemes could have been judged but gave no verdicts. With a transcript the
    // notice the attempt already had is kept.
    return heard ? attempt.notice : "本地音素核对此句没给出结果，也没有拿到识别文字：" + offer;
}

}  // namespace vl
