/*
 * Collects cues and a count of skipped parts while a reader runs, then turns them into its report.
 * Readers add or skip in text order, may join the collectors of several pieces, and finish last,
 * which sorts, numbers and moves the cues out. The timing helpers rely on patterns with a fixed
 * layout of capture groups.
 */
#include "vl_subtitle_core/text/cue_collector.h"

#include "vl_core/shares.h"
#include "vl_subtitle_core/subtitle_clock.h"

namespace vl {
namespace {

// The second time's groups start at 1 + 4 = 5, so a time pattern must have exactly four capturing
// groups.
constexpr int kCapturesPerTime = 4;

Duration capturedTime(const QRegularExpressionMatch& match, int first)
{
    const auto number = [&](int field) {
        int value = 0;
        // A group that took no part in the match is empty and gives 0, as for hours in
        // "01:02.500". The subtraction needs patterns that capture only the digits 0 to 9.
        for (const QChar digit : match.capturedView(first + field))
            value = value * 10 + (digit.unicode() - u'0');
        return value;
    };
    return std::chrono::hours(number(0)) + std::chrono::minutes(number(1))
           + std::chrono::seconds(number(2)) + clockFraction(match.capturedView(first + 3));
}

// Each id is a string of its own, so a long list is numbered in shares side by side.
void numberCues(std::vector<Cue>& cues, const QString& trackId)
{
    inShares(cues.size(), 1 << 14, [&cues, &trackId](std::size_t from, std::size_t to) {
        for (std::size_t index = from; index < to; ++index) {
            cues[index].index = int(index);
            cues[index].id = cueIdFor(trackId, int(index));
        }
    });
}

}  // namespace

CueCollector CueCollector::joined(std::vector<CueCollector> pieces)
{
    CueCollector whole;
    std::size_t count = 0;
    for (const CueCollector& piece : pieces)
        count += piece.report_.cues.size();
    whole.report_.cues.reserve(count);  // growing would move every cue again
    for (CueCollector& piece : pieces) {
        whole.report_.skipped += piece.report_.skipped;
        // Pieces are appended in their given order, which the stable sort in `finish` preserves
        // for cues with equal starts.
        std::ranges::move(piece.report_.cues, std::back_inserter(whole.report_.cues));
    }
    return whole;
}

Result<SubtitleParseReport> CueCollector::finish(const QString& trackId, const Wording& wording) &&
{
    std::vector<Cue>& cues = report_.cues;
    if (cues.empty()) {
        QString message = wording.noCues;
        // `skippedUnit` also brings the closing bracket, so this opening one has its partner
        // there.
        if (report_.skipped > 0)
            message += "（跳过 " + QString::number(report_.skipped) + wording.skippedUnit;
        return Err(ParseFailure(message));
    }
    if (!std::ranges::is_sorted(cues, {}, &Cue::start))
        std::ranges::stable_sort(cues, {}, &Cue::start);
    // Must follow the sort, because both index and id come from a cue's final position.
    numberCues(cues, trackId);
    return std::move(report_);
}

QRegularExpression timingPattern(const QString& time)
{
    // The possessive `\s*+` never gives blanks back, so a long run of them without an arrow fails
    // without retries at each length.
    return QRegularExpression(time + R"(\s*+-->\s*+)" + time,
                              QRegularExpression::UseUnicodePropertiesOption);
}

std::optional<CueTiming> findTiming(const QRegularExpression& pattern, QStringView line)
{
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return CueTiming{capturedTime(match, 1), capturedTime(match, 1 + kCapturesPerTime)};
}

QString joinedLines(std::span<const QStringView> lines)
{
    // Copies everything from the first view's start to the last one's end. The views must
    // therefore point into one string, in order, and there must be at least one.
    return QStringView(lines.front().begin(), lines.back().end()).toString();
}

}  // namespace vl
