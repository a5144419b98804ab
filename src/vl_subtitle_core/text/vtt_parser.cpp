#include "vl_subtitle_core/text/vtt_parser.h"

#include "vl_subtitle_core/text/cue_collector.h"
#include "vl_subtitle_core/text/plain_text.h"

namespace vl {
namespace {

using Lines = std::span<const QStringView>;

bool isBlank(QStringView line)
{
    return line.trimmed().isEmpty();
}

// No block holds "-->" beyond its first line: a line with one is the next cue's timing, blank
// line or not.
bool endsBlock(QStringView line)
{
    return isBlank(line) || line.contains(u"-->");
}

// A header, comment, style or region block: its first line and those after it up to the end of
// the block.
Lines leadingBlock(Lines lines)
{
    return {lines.begin(), std::find_if(lines.begin() + 1, lines.end(), endsBlock)};
}

bool startsOtherBlock(QStringView line)
{
    constexpr QStringView kKeywords[] = {u"webvtt", u"note", u"style", u"region"};
    return std::ranges::any_of(kKeywords, [&](QStringView keyword) {
        return line.trimmed().startsWith(keyword, Qt::CaseInsensitive);
    });
}

std::optional<CueTiming> timingOf(QStringView line)
{
    static const QRegularExpression kTiming =
        timingPattern("(?:([0-9]{1,3}):)?([0-9]{2}):([0-9]{2})[.,]([0-9]{3})");
    return findTiming(kTiming, line);
}

// A line of spaces alone may open a cue's text (auto-made captions start every cue so); it holds
// nothing, and the text that follows it is the cue's. Where the cues carry identifiers, the line
// above the next timing is the next cue's identifier.
Lines cueText(Lines lines, bool identified)
{
    const auto first = std::ranges::find_if(
        lines, [](QStringView line) { return line.isEmpty() || !isBlank(line); });
    if (first == lines.end() || endsBlock(*first))
        return {};
    const auto end = std::find_if(first, lines.end(), endsBlock);
    const bool timingFollows = end != lines.end() && timingOf(*end);
    const bool hasNextIdentifier = identified && timingFollows && end - first > 1;
    return {lines.begin(), hasNextIdentifier ? end - 1 : end};
}

// "<v.loud Ann>" names Ann.
std::optional<QString> actorOf(QStringView raw)
{
    for (qsizetype start = raw.indexOf(u"<v"); start >= 0;) {
        const qsizetype end = raw.indexOf(u'>', start);
        if (end < 0)
            break;
        const QStringView tag = raw.first(end).sliced(start + 2);
        const auto* const blank = std::ranges::find_if(tag, [](QChar c) { return c.isSpace(); });
        const QStringView name = QStringView(blank, tag.end()).trimmed();
        if (!name.isEmpty() && (blank == tag.begin() || tag.front() == u'.'))
            return name.toString();
        start = raw.indexOf(u"<v", end);
    }
    return std::nullopt;
}

QString plainTextOf(const QString& raw)
{
    QString text = removeSpans(raw, u"<v", u'>').replace("</v>", "");
    text = removeSpans(text, u"<", u'>', 1);
    text.replace("&nbsp;", " ").replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
    return normalizePlainText(text);
}

// Reads what starts at the first of `lines` and answers how many lines that took.
std::size_t readNext(Lines lines, CueCollector& collector)
{
    if (startsOtherBlock(lines.front()))
        return leadingBlock(lines).size();

    std::size_t heading = 1;
    auto timing = timingOf(lines.front());
    if (!timing && lines.size() > 1 && !lines.front().trimmed().isEmpty()) {
        heading = 2;  // an identifier stands above the timing
        timing = timingOf(lines[1]);
    }
    if (!timing)
        return 1;

    const Lines text =
        timing->start < timing->end ? cueText(lines.subspan(heading), heading == 2) : Lines();
    if (text.empty()) {
        collector.skip();
        return heading;
    }
    const QString raw = joinedLines(text);
    collector.add({.start = timing->start,
                   .end = timing->end,
                   .rawText = raw,
                   .plainText = plainTextOf(raw),
                   .actor = actorOf(raw)});
    return heading + text.size();
}

}  // namespace

Result<SubtitleParseReport> VttParser::parse(const QString& text, const QString& trackId) const
{
    const QString prepared = prepareSubtitleText(text);
    const QList<QStringView> lines = QStringView(prepared).split(u'\n');
    CueCollector collector;
    for (Lines rest(lines.constData(), lines.size()); !rest.empty();)
        rest = rest.subspan(readNext(rest, collector));
    return std::move(collector).finish(trackId,
                                       {"WebVTT 解析失败：没有可用的字幕块", " 个异常块）"});
}

}  // namespace vl
