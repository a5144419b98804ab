#include "vl_subtitle_core/container/track_rebuilder.h"

#include "vl_core/bytes.h"
#include "vl_subtitle_core/srt_serializer.h"
#include "vl_subtitle_core/subtitle_clock.h"
#include "vl_subtitle_core/text/ass_parser.h"
#include "vl_subtitle_core/text/plain_text.h"
#include "vl_subtitle_core/text/srt_parser.h"

namespace vl {
namespace {

constexpr std::int64_t kMaxTrackBytes = 64 * kMiB;
constexpr Duration kLongestCue = 10s;
constexpr Duration kFallbackDuration = 2s;

// A blank line would end the block.
QString withoutBlankLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines.join(u'\n');
}

QString srtDocument(std::vector<Cue> texts, bool fromMatroska)
{
    for (Cue& text : texts) {
        QString content = prepareSubtitleText(std::move(text.rawText));
        if (fromMatroska)
            content.replace("\\N", " ");
        text.plainText = withoutBlankLines(content);
    }
    return serializeSrt(texts);
}

// An ASS or SSA block on one line.
QString blockOf(const Cue& text)
{
    return prepareSubtitleText(text.rawText).trimmed().replace(u'\n', "\\N");
}

// A block of "ReadOrder,Layer,Style,…,Text" with the times put in place of its layer.
QString assDocument(const std::vector<Cue>& texts)
{
    QString script = "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                     "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                     "Text\n";
    for (const Cue& text : texts) {
        const QString fields = blockOf(text);
        if (fields.isEmpty())
            continue;
        const qsizetype first = fields.indexOf(u',');
        const qsizetype second = fields.indexOf(u',', first + 1);
        script += "Dialogue: " + fields.left(first) + ',' + formatSubtitleClock(text.start) + ','
                  + formatSubtitleClock(text.end) + ',' + fields.mid(second + 1) + '\n';
    }
    return script;
}

bool isTime(const QString& column)
{
    return column.compare(u"start", Qt::CaseInsensitive) == 0
           || column.compare(u"end", Qt::CaseInsensitive) == 0;
}

// Blocks of "ReadOrder," and the script's columns but Start and End, with the times put in their
// places.
QString assDocument(const std::vector<Cue>& texts, const QStringList& columns)
{
    QString script =
        "[Script Info]\nScriptType: v4.00+\n\n[Events]\nFormat: " + columns.join(", ") + '\n';
    const auto fieldCount = columns.size() - std::ranges::count_if(columns, isTime);
    for (const Cue& text : texts) {
        const QString block = blockOf(text);
        if (block.isEmpty())
            continue;
        QStringView rest = QStringView(block).sliced(block.indexOf(u',') + 1);  // after ReadOrder
        QStringList line;
        qsizetype taken = 0;
        for (const QString& column : columns) {
            if (column.compare(u"start", Qt::CaseInsensitive) == 0) {
                line << formatSubtitleClock(text.start);
            } else if (column.compare(u"end", Qt::CaseInsensitive) == 0) {
                line << formatSubtitleClock(text.end);
            } else {
                const bool last = ++taken == fieldCount;  // the text, commas and all
                const qsizetype comma = last ? -1 : rest.indexOf(u',');
                line << (comma < 0 ? rest : rest.first(comma)).toString();
                rest = comma < 0 ? QStringView() : rest.sliced(comma + 1);
            }
        }
        script += "Dialogue: " + line.join(u',') + '\n';
    }
    return script;
}

// The fields of an ASS or SSA block after its ReadOrder, as Matroska names them.
const QStringList kMatroskaFields{"layer",   "style",   "name",   "marginl",
                                  "marginr", "marginv", "effect", "text"};

bool isNumberOrNothing(QStringView text)
{
    bool isNumber = false;
    std::ignore = text.toInt(&isNumber);
    return text.isEmpty() || isNumber;
}

// Whether a block can hold `fields` after its ReadOrder: as many of them, a number or nothing where
// the layer and the margins stand, and one of the script's styles, when it names any, as the style.
bool holds(QStringView block, const QStringList& fields, const QSet<QString>& styles)
{
    QStringView rest = block.sliced(block.indexOf(u',') + 1);
    for (qsizetype at = 0; at < fields.size(); ++at) {
        const bool last = at + 1 == fields.size();
        const qsizetype comma = last ? rest.size() : rest.indexOf(u',');
        if (comma < 0)
            return false;
        const QStringView value = rest.first(comma).trimmed();
        const QString& field = fields[at];
        if ((field == u"layer" || field.startsWith(u"margin")) && !isNumberOrNothing(value))
            return false;
        if (field == u"style" && !styles.isEmpty() && !styles.contains(assStyleKey(value)))
            return false;
        rest = rest.sliced(last ? comma : comma + 1);
    }
    return true;
}

// mkvmerge writes the fields of a block in Matroska's order whatever the script's Format line
// says, libavformat in the order of that line, and each keeps the other's blocks as they are when
// it remuxes a file. So the blocks are read by the script's order only when more of them hold its
// fields than Matroska's. Empty for Matroska's order.
QStringList blockColumns(const std::vector<Cue>& texts, const QString& header)
{
    const QStringList columns = assEventColumns(header);
    QStringList fields;
    for (const QString& column : columns) {
        const QString name = column.toLower();
        if (!isTime(name))
            fields << (name == u"marked" ? "layer" : name == u"actor" ? "name" : name);
    }
    if (columns.isEmpty() || fields == kMatroskaFields)
        return {};
    const QSet<QString> styles = assStyleNames(header);
    qsizetype balance = 0;
    for (const Cue& text : texts) {
        const QString block = blockOf(text);
        balance += int{holds(block, fields, styles)} - int{holds(block, kMatroskaFields, styles)};
    }
    return balance > 0 ? columns : QStringList();
}

QString assScript(const std::vector<Cue>& texts, const QString& header)
{
    const QStringList columns = blockColumns(texts, header);
    return columns.isEmpty() ? assDocument(texts) : assDocument(texts, columns);
}

}  // namespace

void TrackRebuilder::add(Duration start, QByteArrayView utf8, std::optional<Duration> duration)
{
    bytes_ += utf8.size() + qsizetype{sizeof(Text)};
    if (isOverfull())
        return;
    if (const qsizetype end = utf8.indexOf('\0'); end >= 0)
        utf8 = utf8.first(end);
    texts_.push_back({{.start = start, .rawText = QString::fromUtf8(utf8)}, duration});
}

bool TrackRebuilder::isOverfull() const
{
    return bytes_ > kMaxTrackBytes;
}

std::vector<Cue> TrackRebuilder::timedCues(std::vector<Text> texts, Duration lastDuration)
{
    std::ranges::stable_sort(texts, {}, [](const Text& text) { return text.cue.start; });
    std::vector<Cue> cues;
    for (auto text = texts.begin(); text != texts.end(); ++text) {
        Cue& cue = cues.emplace_back(std::move(text->cue));
        const auto next = std::next(text);
        const Duration untilNext = next == texts.end() ? lastDuration : next->cue.start - cue.start;
        const Duration guessed =
            untilNext > 0us ? std::min(untilNext, kLongestCue) : kFallbackDuration;
        cue.end = cue.start + (text->duration > 0us ? *text->duration : guessed);
    }
    return cues;
}

Result<std::optional<ExtractedEmbeddedSubtitle>>
TrackRebuilder::finish(const EmbeddedSubtitleInfo& info, const QString& trackId,
                       Duration lastDuration, const QString& assHeader) &&
{
    if (isEmpty())
        return std::nullopt;
    std::vector<Cue> texts = timedCues(std::move(texts_), lastDuration);

    const bool isAss = info.codec.endsWith(u"/ASS") || info.codec.endsWith(u"/SSA");
    const bool fromMatroska = info.codec.startsWith(u"S_");
    auto report = isAss ? AssParser().parse(assScript(texts, assHeader), trackId)
                        : SrtParser().parse(srtDocument(std::move(texts), fromMatroska), trackId);
    if (!report)
        return Err(
            ParseFailure("内嵌字幕解析失败：" + report.error().message, report.error().cause));
    return ExtractedEmbeddedSubtitle{info, std::move(*report)};
}

}  // namespace vl
