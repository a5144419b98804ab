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

// A block holds "ReadOrder,Layer,Style,…,Text": the times take the place of the layer.
QString assDocument(const std::vector<Cue>& texts)
{
    QString script = "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
                     "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                     "Text\n";
    for (const Cue& text : texts) {
        const QString fields = prepareSubtitleText(text.rawText).trimmed().replace(u'\n', "\\N");
        if (fields.isEmpty())
            continue;
        const qsizetype first = fields.indexOf(u',');
        const qsizetype second = fields.indexOf(u',', first + 1);
        script += "Dialogue: " + fields.left(first) + ',' + formatSubtitleClock(text.start) + ','
                  + formatSubtitleClock(text.end) + ',' + fields.mid(second + 1) + '\n';
    }
    return script;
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
                       Duration lastDuration) &&
{
    if (isEmpty())
        return std::nullopt;
    std::vector<Cue> texts = timedCues(std::move(texts_), lastDuration);

    const bool isAss = info.codec.endsWith(u"/ASS") || info.codec.endsWith(u"/SSA");
    const bool fromMatroska = info.codec.startsWith(u"S_");
    auto report = isAss ? AssParser().parse(assDocument(texts), trackId)
                        : SrtParser().parse(srtDocument(std::move(texts), fromMatroska), trackId);
    if (!report)
        return Err(
            ParseFailure("内嵌字幕解析失败：" + report.error().message, report.error().cause));
    return ExtractedEmbeddedSubtitle{info, std::move(*report)};
}

}  // namespace vl
