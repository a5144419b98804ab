#include "vl_subtitle_core/text/srt_parser.h"

#include "vl_subtitle_core/text/cue_collector.h"
#include "vl_subtitle_core/text/plain_text.h"

#include <QStringTokenizer>

namespace vl {
namespace {

bool isIndexLine(QStringView line)
{
    const QStringView number = line.trimmed();
    bool ok = false;
    std::ignore = number.toLongLong(&ok, number.startsWith(u"0x") ? 16 : 10);
    return ok;
}

QString plainTextOf(const QString& raw)
{
    static const QRegularExpression kLineBreakTag(
        R"(<br\s*+/?>)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

    QString text = removeSpans(raw, u"{", u'}');
    if (text.contains(u"<br", Qt::CaseInsensitive))
        text.replace(kLineBreakTag, "\n");
    text = removeSpans(text, u"<", u'>');
    if (text.contains(u'&')) {
        text.replace("&nbsp;", " ").replace("&lt;", "<").replace("&gt;", ">");
        text.replace("&quot;", "\"").replace("&#39;", "'").replace("&amp;", "&");
    }
    return normalizePlainText(text);
}

void readBlock(std::span<const QStringView> lines, CueCollector& collector)
{
    static const QRegularExpression kTiming =
        timingPattern("([0-9]{1,3}):([0-9]{2}):([0-9]{2})[,.]([0-9]{1,3})");

    if (lines.empty())
        return;
    if (isIndexLine(lines.front()))
        lines = lines.subspan(1);
    const auto timing = lines.size() > 1 ? findTiming(kTiming, lines.front()) : std::nullopt;
    if (!timing)
        return collector.skip();
    const QString raw = joinedLines(lines.subspan(1));
    collector.add({.start = timing->start,
                   .end = timing->end,
                   .rawText = raw,
                   .plainText = plainTextOf(raw)});
}

}  // namespace

Result<SubtitleParseReport> SrtParser::parse(const QString& text, const QString& trackId) const
{
    const QString prepared = prepareSubtitleText(text);
    CueCollector collector;
    std::vector<QStringView> block;
    for (const QStringView line : qTokenize(prepared, u'\n')) {
        if (line.trimmed().isEmpty()) {
            readBlock(block, collector);
            block.clear();
        } else {
            block.push_back(line);
        }
    }
    readBlock(block, collector);
    return std::move(collector).finish(trackId, {"SRT 解析失败：没有可用的字幕块", " 个异常块）"});
}

}  // namespace vl
