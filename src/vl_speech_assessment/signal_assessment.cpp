/*
 * Rates a recording from its signal and texts, without phoneme scores. assessSignalOnly works out
 * the pace first, because fluency, prosody and the practice tips all use it. Completeness is set
 * only when there is a diff, and prosody only when there is enough pitch. The notes tell the user
 * what was left out and why.
 */
#include "vl_speech_assessment/signal_assessment.h"

#include "vl_speech_assessment/reference_normalizer.h"

namespace vl {
namespace {

struct Pace {
    int words;
    double rate;       // words per second of voice
    double deviation;  // from the reference rate
};

// How far `value` is off, as a share of `reference` and at most 1.
double deviationOf(double value, double reference)
{
    // Against a reference of 2.6, a value of 3.9 gives 0.5, and 5.2 or more gives 1. The reference
    // must be above 0.
    return std::min(std::abs(value - reference) / reference, 1.0);
}

Pace paceOf(const AssessmentRequest& request, const SignalFeatures& features,
            const AssessmentLanguagePack& pack)
{
    int words = int(normalizeReference(request.referenceText).size());
    // Without a usable reference, the words that were heard set the pace.
    if (words == 0)
        words = int(normalizeReference(request.heardText).size());
    // At least half a second is assumed, which avoids a division by zero and absurd rates for tiny
    // recordings. Five words in 2 s make 2.5 a second, about 0.04 off the default reference.
    const double rate = words / std::max(toSeconds(features.voicedDuration), 0.5);
    return {words, rate, deviationOf(rate, pack.referenceSpeechRate)};
}

double fluencyOf(const SignalFeatures& features, const Pace& pace)
{
    // The pause penalty is full from one pause for every two words, and the one for the longest
    // pause from 1.5 s. All penalties together take at most 88, so the score stays between 12 and
    // 100.
    const double pausesPerWord = double(features.pauseCount) / std::max(pace.words, 1);
    return 100 - 28 * std::min(pausesPerWord / 0.5, 1.0)
           - 22 * std::min(toSeconds(features.longestPause) / 1.5, 1.0) - 26 * pace.deviation
           - 12 * (1 - features.voicedRatio);
}

double prosodyOf(const SignalFeatures& features, const Pace& pace,
                 const AssessmentLanguagePack& pack)
{
    // The penalties add up to at most 85, so the score cannot fall below 15.
    return 100 - 40 * deviationOf(features.pitchSpread, pack.referencePitchSpread)
           - 30 * deviationOf(features.energyVariation, pack.referenceEnergyVariation)
           - 15 * pace.deviation;
}

QStringList recordingNotes(const AssessmentRequest& request, const SignalFeatures& features)
{
    QStringList notes;
    if (!request.diff)
        notes << "没有可用的原句比对，本次不给完整度。";
    if (!features.hasPitch())
        notes << "基频不可靠，本次不给节奏分。";
    if (features.clipRatio > 0.02)
        notes << "录音有削波，建议离麦克风远一点再录一次。";
    if (features.voicedRatio < 0.3)
        notes << "有效语音偏少，可试着读得更连贯。";
    return notes;
}

std::vector<PracticeItem> misreadWords(const ShadowingDiff& diff)
{
    constexpr size_t kMaxWords = 3;
    std::vector<PracticeItem> items;
    for (const DiffPiece& piece : diff.pieces) {
        if (items.size() == kMaxWords)
            break;
        // Only pieces of the reference that were replaced or left out are worth practising.
        if (piece.op != DiffOp::Replace && piece.op != DiffOp::Delete)
            continue;
        // A piece without spoken text is reported as skipped, any other with what was heard
        // instead.
        const QString heard = piece.spoken.value_or("");
        items.push_back(
            {piece.text.trimmed(), heard.isEmpty() ? "漏读" : "读成了「" + heard + "」"});
    }
    return items;
}

std::vector<PracticeItem> practiceItemsOf(const AssessmentRequest& request,
                                          const SignalFeatures& features, const Pace& pace,
                                          const AssessmentLanguagePack& pack)
{
    constexpr size_t kMaxItems = 4;
    constexpr double kFlatPitchSpread = 1.44;
    const auto tenths = [](double value) { return QString::number(value, 'f', 1); };

    // The order sets the priority, as the list is cut at the end. Three misread words leave room
    // for just one of the tips on pauses, pace or intonation. Without a diff there are no misread
    // words.
    auto items = misreadWords(request.diff.value_or(ShadowingDiff{}));
    if (features.longestPause >= 800ms)
        items.push_back(
            {"停顿", "最长停顿 " + tenths(toSeconds(features.longestPause)) + " 秒，试着连起来读"});
    if (pace.words > 0 && pace.deviation > 0.35)
        items.push_back(
            {"语速", tenths(pace.rate) + " 词/秒，参考 " + tenths(pack.referenceSpeechRate)});
    if (features.hasPitch() && features.pitchSpread < kFlatPitchSpread)
        items.push_back({"语调", "语调偏平，试着强调重音词"});
    // The minimum matters: resize alone would pad a shorter list with empty items.
    items.resize(std::min(items.size(), kMaxItems));
    return items;
}

}  // namespace

AssessmentResult assessSignalOnly(const AssessmentRequest& request,
                                  const std::optional<QString>& gopNote,
                                  const SignalFeatures& features,
                                  const AssessmentLanguagePack& pack, bool modelAvailable)
{
    const Pace pace = paceOf(request, features, pack);
    // The word scores are default entries, one for each normalised word of the reference. Text
    // that was only heard adds none, even where it set the pace.
    AssessmentResult result{
        .scores = {.fluency = fluencyOf(features, pace)},
        .wordScores = std::vector<WordScore>(normalizeReference(request.referenceText).size()),
        .practiceItems = practiceItemsOf(request, features, pace, pack),
        .notes = recordingNotes(request, features),
    };
    if (request.diff)
        result.scores.completeness = 100 * request.diff->matchRatio();
    if (features.hasPitch())
        result.scores.prosody = prosodyOf(features, pace, pack);

    // The note on the phoneme model goes first. If the model is available but no reason was
    // passed, a general text serves as both the result's gopNote and the note. If it is
    // unavailable, a passed reason is not used.
    if (modelAvailable) {
        result.gopNote = gopNote.value_or("本次未获得音素后验，已显示三维评分。");
        result.notes.prepend(gopNote ? "音素评分本次未启用：" + *gopNote : *result.gopNote);
    } else {
        result.notes.prepend("音素准确度需要下载音素模型后启用。");
    }
    return result;
}

}  // namespace vl
