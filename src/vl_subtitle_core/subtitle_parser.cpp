/*
 * Chooses a reader for a text by its content and hands out one shared instance per format.
 * Detection works on a prepared, trimmed copy, so leading blank lines hide nothing, and it tests
 * for WebVTT before ASS.
 */
#include "vl_subtitle_core/subtitle_parser.h"

#include "vl_subtitle_core/text/ass_parser.h"
#include "vl_subtitle_core/text/plain_text.h"
#include "vl_subtitle_core/text/srt_parser.h"
#include "vl_subtitle_core/text/vtt_parser.h"

namespace vl {
namespace {

bool hasLineStartingWith(QStringView text, QStringView prefix)
{
    constexpr QStringView kLineBreaks = u"\n\u2028\u2029";
    // Goes on past hits in mid-line: "He said Dialogue: no" does not count, while the same word
    // after a line break does.
    for (qsizetype at = text.indexOf(prefix); at >= 0; at = text.indexOf(prefix, at + 1)) {
        if (at == 0 || kLineBreaks.contains(text[at - 1]))
            return true;
    }
    return false;
}

}  // namespace

SubtitleFormat SubtitleParser::detectFormat(const QString& text)
{
    const QString prepared = prepareSubtitleText(text);
    const QStringView content = QStringView(prepared).trimmed();
    if (content.startsWith(u"WEBVTT"))
        return SubtitleFormat::WebVtt;
    if (content.contains(u"[Script Info]") || hasLineStartingWith(content, u"Dialogue:"))
        return SubtitleFormat::Ass;
    return SubtitleFormat::Srt;
}

const SubtitleParser& SubtitleParser::forSource(const QString& text)
{
    // Static because the caller gets a reference that must outlive this call.
    static constexpr SrtParser kSrt;
    static constexpr VttParser kVtt;
    static constexpr AssParser kAss;
    switch (detectFormat(text)) {
    case SubtitleFormat::WebVtt:
        return kVtt;
    case SubtitleFormat::Ass:
        return kAss;
    case SubtitleFormat::Srt:
        break;
    }
    return kSrt;
}

}  // namespace vl
