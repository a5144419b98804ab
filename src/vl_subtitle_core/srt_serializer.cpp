#include "vl_subtitle_core/srt_serializer.h"

#include "vl_subtitle_core/subtitle_clock.h"

#include <QStringList>

namespace vl {
namespace {

QString timestampOf(Duration time)
{
    return formatSubtitleClock(std::max(time, 0us)).replace(u'.', u',');
}

// A blank line would end the block, and readers would drop the text after it.
QString withoutBlankLines(const QString& text)
{
    QStringList lines = text.trimmed().split(u'\n');
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines.join(u'\n');
}

}  // namespace

QString serializeSrt(std::span<const Cue> cues)
{
    QString srt;
    int number = 0;
    for (const Cue& cue : cues) {
        const QString text = withoutBlankLines(cue.plainText);
        if (text.isEmpty() || cue.start >= cue.end)
            continue;
        srt += QString::number(++number) + '\n';
        srt += timestampOf(cue.start) + " --> " + timestampOf(cue.end) + '\n';
        srt += text + "\n\n";
    }
    return srt;
}

}  // namespace vl
