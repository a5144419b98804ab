/*
 * Builds the widgets for a finished attempt and keeps no state: each call makes a fresh tree from
 * the attempt. The richest evidence decides the view: phoneme verdicts first, then the comparison
 * of texts, then the bare transcript. The two judged views share one shape, a score tag, the
 * marked sentence, a legend for its colours and a short list of mistakes. Professional scores are
 * built separately, because they may arrive after the result is already on show.
 */
#include "vantrel_player/player/study/shadowing/shadowing_result_view.h"

#include "vantrel_player/player/study/shadowing/marked_sentence.h"
#include "vantrel_player/player/study/shadowing/shadowing_host.h"
#include "vl_core/pronunciation_grade.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

using Stroke = MarkedSentence::Stroke;
using Pieces = std::vector<MarkedSentence::Piece>;

constexpr int kSpacing = 8;
constexpr QColor kGood = VlTheme::kGreen;
constexpr QColor kMiddling = VlTheme::kAmber;
constexpr QColor kWeak = VlTheme::kError;
constexpr QColor kNeutral = VlTheme::kTextMuted;
constexpr TextStyle kHint{.size = 12, .color = VlTheme::kTextSecondary};
constexpr TextStyle kSmallPrint{.size = 11, .color = kNeutral};

struct Mark {
    QString label;
    QColor color;
};

// Hands back the same pointer with its own type, so a widget can be named in the middle of a
// layout expression. The widget must not be null.
template <class Widget>
Widget* named(const QString& name, Widget* widget)
{
    widget->setObjectName(name);
    return widget;
}

// The bounds belong to the better colour: 0.9 is green, 0.89 and 0.6 are amber, 0.59 is red.
QColor colorOfRatio(double ratio)
{
    if (ratio >= 0.9)
        return kGood;
    return ratio >= 0.6 ? kMiddling : kWeak;
}

QWidget* hintLine(Icon icon, const QString& text, const QColor& color = VlTheme::kTextSecondary)
{
    return widgetOf(row(6, {aligned(Qt::AlignTop, new IconView(icon, 16, color)),
                            expanded(paragraph(text, {.size = 12, .color = color}))}));
}

QWidget* sentence(Pieces pieces)
{
    TextStyle style = VlTheme::reading(19);
    style.lineHeight = 1.7;
    return new MarkedSentence(style, std::move(pieces));
}

QLayout* legend(const std::vector<Mark>& marks)
{
    LayoutItems items;
    for (const Mark& mark : marks)
        items.push_back(widgetOf(
            row(4, {new IconView(Icon::Circle, 8, mark.color), label(mark.label, kSmallPrint)})));
    return flow(12, 4, items);
}

// Lists at most four mistakes and then gives the total, not the remainder: six mistakes show four
// and end in 等 6 处. Without mistakes it shows the given praise.
QWidget* summary(const QStringList& mistakes, const QString& flawless)
{
    constexpr int kShown = 4;
    QString text = mistakes.isEmpty() ? flawless : mistakes.mid(0, kShown).join("；");
    if (mistakes.size() > kShown)
        text += QString("；等 %1 处").arg(mistakes.size());
    return paragraph(text, kHint);
}

QWidget* heardLine(const QString& heard)
{
    // Null when nothing was heard; callers pass that straight on as a layout item.
    return heard.isEmpty() ? nullptr : paragraph("识别原文：" + heard, kSmallPrint);
}

// Rates how much of the sentence the recogniser followed: 80 and up is green, 50 to 79 amber,
// anything lower red. Zero or less gives no line at all.
QWidget* intelligibilityLine(const ShadowingAttempt& attempt)
{
    const int percent = attempt.intelligibility.percent;
    if (percent <= 0)
        return nullptr;
    Mark mark{"一半以上没跟上，先确认音量与连贯度。", kWeak};
    if (percent >= 80)
        mark = {"整句机器跟上了。", kGood};
    else if (percent >= 50)
        mark = {"大部分跟上了，还漏了几个词。", kMiddling};
    // When each judged word was hit but the sentence was still not followed, the words are not to
    // blame, so the advice turns to linking, stress and pace. Only the text changes: 65% with 7 of
    // 7 words hit keeps its amber.
    if (percent < 80 && attempt.verdicts
        && attempt.verdicts->hitCount() == attempt.verdicts->judgedCount())
        mark.label = "音都读到了，整句机器没跟上 —— 多半是连读、重音或语速。";
    return named(
        "shadowing-intelligibility",
        hintLine(Icon::Hearing, QString("AI 听懂 %1%：").arg(percent) + mark.label, mark.color));
}

QWidget* wordGradeChip(const WordRating& rating)
{
    // at() throws for a grade that is not listed, so a new WordGrade needs an entry here.
    static const std::map<WordGrade, Mark> kMarks = {
        {WordGrade::Correct, {"正确", kGood}},   {WordGrade::Close, {"接近", kMiddling}},
        {WordGrade::Wrong, {"读错", kWeak}},     {WordGrade::Missing, {"漏读", kWeak}},
        {WordGrade::Extra, {"多读", kMiddling}},
    };
    const auto& [grade, color] = kMarks.at(rating.grade);
    const QString heard = rating.heard.value_or("").trimmed();
    // The heard word appears only when it adds something: neither when it is empty nor when it
    // equals the expected one. A rating without a word shows a dash in its place.
    return new VlPanel(
        row(5,
            {label(rating.word.isEmpty() ? "—" : rating.word, {.weight = 500, .color = color}),
             heard.isEmpty() || heard == rating.word ? nullptr : label("→ " + heard, kSmallPrint),
             label(grade, {.size = 11, .color = withOpacity(color, 0.85)})}),
        {.color = withOpacity(color, 0.12),
         .borderColor = withOpacity(color, 0.4),
         .radius = VlTheme::kRadiusSmall,
         .padding = {8, 3, 8, 3}});
}

QWidget* gradeSection(const PronunciationReport& report)
{
    static const std::map<PronunciationTier, QColor> kTierColors = {
        {PronunciationTier::Excellent, kGood},
        {PronunciationTier::Good, VlTheme::kPrimary},
        {PronunciationTier::Fair, kMiddling},
        {PronunciationTier::NeedsWork, kWeak},
    };
    // Without a rating the whole section is left out.
    if (!report.hasRating())
        return nullptr;
    const int score = report.score100();
    // The first bound reached wins: 90 is 优秀, 89 is 良好, 74 is 及格 and 59 is 待提高. The colour comes
    // from report.tier() instead, so moving a bound here does not move the colour.
    const QString word = score >= 90   ? "优秀"
                         : score >= 75 ? "良好"
                         : score >= 60 ? "及格"
                                       : "待提高";
    auto* pill = new Tag(word + QString(" · %1 分").arg(score), kTierColors.at(report.tier()));
    LayoutItems chips;
    for (const WordRating& rating : report.ratings)
        chips.push_back(wordGradeChip(rating));
    return widgetOf(
        column(kSpacing, {
                             new VlSectionLabel("发音评级", named("shadowing-grade-score", pill)),
                             named("shadowing-word-grades", widgetOf(flow(6, 6, chips))),
                         }));
}

QWidget* comparisonView(const ShadowingAttempt& attempt)
{
    // The caller has checked that the diff is there.
    const ShadowingDiff& diff = *attempt.diff;
    // Text ahead of the first piece is shown in neutral grey, as it is not judged.
    Pieces pieces{{diff.leading, kNeutral}};
    QStringList mistakes;
    for (const DiffPiece& piece : diff.pieces) {
        // Trimmed only for the quotation; the sentence itself needs the spaces that the pieces
        // carry.
        const QString quoted = "「" + piece.text.trimmed() + "」";
        switch (piece.op) {
        case DiffOp::Match:
            pieces.push_back({piece.text, kGood, Stroke::Right});
            break;
        case DiffOp::Replace:
            // The sentence keeps the expected text; what was said instead goes into the list of
            // mistakes.
            pieces.push_back({piece.text, kWeak, Stroke::Wavy});
            mistakes << quoted + "读成了「" + piece.spoken.value_or("") + "」";
            break;
        case DiffOp::Delete:
            pieces.push_back({piece.text, kWeak, Stroke::Struck});
            mistakes << "漏读了" + quoted;
            break;
        case DiffOp::Insert:
            // The one case whose text comes from the learner and not from the reference line.
            pieces.push_back({piece.text, kMiddling, Stroke::Underlined});
            mistakes << "多读了" + quoted;
            break;
        }
    }
    // A ratio of 0.875 with 7 of 8 matched reads as 88% · 7/8.
    const QString ratio = QString("%1% · %2/%3")
                              .arg(qRound(diff.matchRatio() * 100))
                              .arg(diff.matchedCount)
                              .arg(diff.expectedCount);
    return widgetOf(
        column(kSpacing,
               {
                   new VlSectionLabel("逐字比对", new Tag(ratio, colorOfRatio(diff.matchRatio()))),
                   named("shadowing-diff", sentence(std::move(pieces))),
                   legend({{"读对", kGood}, {"读错 / 漏读", kWeak}, {"多读", kMiddling}}),
                   intelligibilityLine(attempt),
                   gradeSection(gradePronunciation(diff)),
                   summary(mistakes, "全部读对。"),
                   heardLine(attempt.transcript),
               }));
}

// Walks the display units of the reference and the verdicts side by side, so the verdicts must
// come in the order of the sentence. With units A B C and verdicts for A and C, A takes the first,
// B matches nothing and stays neutral, and C takes the second.
Pieces judgedPieces(const QString& reference, const PhonemeVerdicts& verdicts)
{
    using enum WordPhonemeVerdict;
    static const std::map<WordPhonemeVerdict, std::pair<QColor, Stroke>> kLooks = {
        {Hit, {kGood, Stroke::Right}},
        {Partial, {kMiddling, Stroke::Wavy}},
        {Miss, {kWeak, Stroke::Struck}},
        {Unassessed, {kNeutral, Stroke::Plain}},
    };
    Pieces pieces;
    auto word = verdicts.words.begin();
    for (const DisplayUnit& unit : displayUnits(reference)) {
        // The end is tested first, since units may remain when the verdicts have run out.
        const bool judged = word != verdicts.words.end() && word->word == unit.key;
        // The verdict is read and the iterator moved on only at a match. A verdict that matches no
        // unit holds its place, and the units from there on show as not judged.
        const auto& [color, stroke] = kLooks.at(judged ? word++->verdict() : Unassessed);
        pieces.push_back({unit.text, color, stroke});
    }
    return pieces;
}

// Only misses and partial hits count as mistakes; words that were hit or not judged add nothing. A
// partial hit quotes the phonemes heard if there are any.
QStringList verdictMistakes(const PhonemeVerdicts& verdicts)
{
    QStringList mistakes;
    for (const WordPhonemeVerdictResult& word : verdicts.words) {
        const QString quoted = "「" + word.word + "」";
        const QString heard = word.heardText.trimmed();
        if (word.verdict() == WordPhonemeVerdict::Miss)
            mistakes << quoted + "没读到";
        else if (word.verdict() == WordPhonemeVerdict::Partial)
            mistakes << quoted + (heard.isEmpty() ? "部分对上" : "听起来是 /" + heard + '/');
    }
    return mistakes;
}

QWidget* extraPhonemesLine(const PhonemeVerdicts& verdicts)
{
    if (verdicts.extraCount == 0)
        return nullptr;
    // The spelling is optional: without it the line gives the count alone, with no empty brackets.
    const QString spelled = verdicts.extraText.isEmpty() ? "" : "（/" + verdicts.extraText + "/）";
    return paragraph(QString("台词外还听到 %1 个音素%2：口头语、噪声或多读。")
                         .arg(verdicts.extraCount)
                         .arg(spelled),
                     kSmallPrint);
}

// Needs the verdicts to be set, and the reference to be the sentence they were made for, because
// judgedPieces() pairs the two by word.
QWidget* verdictView(const ShadowingAttempt& attempt, const QString& reference)
{
    const PhonemeVerdicts& verdicts = *attempt.verdicts;
    auto* pill = new Tag(QString("%1/%2 词").arg(verdicts.hitCount()).arg(verdicts.judgedCount()),
                         colorOfRatio(verdicts.hitRate()));
    return widgetOf(
        column(kSpacing,
               {
                   new VlSectionLabel("音素核对", named("shadowing-verdict-score", pill)),
                   named("shadowing-verdicts", sentence(judgedPieces(reference, verdicts))),
                   legend({{"读到了", kGood},
                           {"部分对上", kMiddling},
                           {"没读到", kWeak},
                           {"不判", kNeutral}}),
                   intelligibilityLine(attempt),
                   summary(verdictMistakes(verdicts), "每个词都读到了。"),
                   extraPhonemesLine(verdicts),
                   paragraph("本地音素模型 · 只判读到没读到 · 阈值未标定，仅供参考", kSmallPrint),
               }));
}

// A missing value shows as a dash, with the reason after it where one is given, and in a paler
// colour. A value of 82.4 is rounded to 82, and a reason given along with a value is ignored.
QWidget* dimensionChip(const QString& name, std::optional<double> value,
                       const QString& whyAbsent = {})
{
    QString text = name + ' ' + (value ? QString::number(qRound(*value)) : "—");
    if (!value && !whyAbsent.isEmpty())
        text += "（" + whyAbsent + "）";
    return named("shadowing-assessment-" + name,
                 new Tag(text, value ? VlTheme::kText : VlTheme::kTextSecondary));
}

QWidget* scoresView(const AssessmentResult& result)
{
    constexpr size_t kShownItems = 3;
    const DimensionScores& scores = result.scores;
    const bool full = result.method == AssessmentMethod::FullGop;
    // The layout is kept at hand instead of being wrapped at once, because tips and a note may
    // still be appended below. Accuracy is the one dimension given a reason for its absence: a
    // gopNote means it failed this time, no note that the phoneme model is needed.
    auto* view = column(
        kSpacing,
        {
            new VlSectionLabel("专业评分", label(full ? "音素 + 信号" : "信号三维", kSmallPrint)),
            // The overall score beside its parts, so that a result fits a small window whole.
            row(12, {named("shadowing-assessment-overall",
                           label(QString::number(qRound(scores.overall())), VlTheme::reading(30))),
                     expanded(named("shadowing-assessment-dimensions",
                                    widgetOf(flow(6, 6,
                                                  {
                                                      dimensionChip("准确度", scores.accuracy,
                                                                    result.gopNote ? "本次不可用"
                                                                                   : "需音素模型"),
                                                      dimensionChip("完整度", scores.completeness),
                                                      dimensionChip("流利度", scores.fluency),
                                                      dimensionChip("节奏", scores.prosody),
                                                  }))))}),
            result.practiceItems.empty() ? nullptr : new VlSectionLabel("待练习"),
        });
    // The count is capped by the size because span::first() may not ask for more than there is:
    // two items show two, five show three.
    for (const auto& [topic, tip] :
         std::span(result.practiceItems).first(std::min(result.practiceItems.size(), kShownItems)))
        append(view, paragraph(topic + " · " + tip, kHint));
    // A copy, since the result is const and the general note about calibration is taken out before
    // choosing.
    QStringList notes = result.notes;
    notes.removeAll(kUncalibratedNote);
    // Just the first remaining note is shown, and first() needs a list that is not empty.
    if (!notes.isEmpty())
        append(view, paragraph(notes.first(), kSmallPrint));
    return widgetOf(view);
}

}  // namespace

QWidget* shadowingResultView(const ShadowingAttempt& attempt, const ShadowingHost& host)
{
    // Verdicts win over a diff when an attempt has both, so the comparison appears only without
    // them.
    if (attempt.verdicts)
        return verdictView(attempt, host.referenceText());
    if (attempt.diff)
        return comparisonView(attempt);
    // Without a speech model there is no recognised text to show or to miss, so there is no view
    // and the result is null.
    if (!attempt.hasSpeechModel)
        return nullptr;
    const QString& heard = attempt.transcript;
    const QString nothingHeard = "未获取到识别文字。";
    // A reference but no diff: either nothing was recognised, or the text could not be compared
    // with the line, and the hint tells the two apart.
    if (host.hasReference())
        return widgetOf(column(
            kSpacing,
            {hintLine(Icon::Article, heard.isEmpty() ? nothingHeard : "识别文字与原句语言不一致。"),
             heardLine(heard)}));
    return widgetOf(column(
        kSpacing, {new VlSectionLabel("识别结果"),
                   paragraph(heard.isEmpty() ? nothingHeard : heard, VlTheme::reading(16))}));
}

// Tells three states apart: an empty optional means scoring is still running, a Result without a
// value means it failed, and otherwise there are scores. The panel calls this again when the
// assessment arrives.
QWidget* professionalAssessmentView(const std::optional<Result<AssessmentResult>>& assessment)
{
    if (!assessment)
        return named("shadowing-assessment-busy", label("正在评分…", kHint));
    if (!*assessment)
        return named(
            "shadowing-assessment-error",
            hintLine(Icon::InfoOutline, assessment->error().message + "。逐字比对仍正常显示。"));
    // The first star opens the optional and the second the Result; both were checked above.
    return scoresView(**assessment);
}

}  // namespace vl
