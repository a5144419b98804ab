/*
 * Writes cues as SRT blocks, dropping those that would show nothing.
 */
#include "vl_subtitle_core/srt_serializer.h"

#include "vl_subtitle_core/subtitle_clock.h"

#include <QStringList>

namespace vl {
namespace {

QString timestampOf(Duration time)
{
    // The clock text has a point before the milliseconds; SRT uses a comma.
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
    QStringList blocks;
    for (const Cue& cue : cues) {
        const QString text = withoutBlankLines(cue.plainText);
        if (text.isEmpty() || cue.start >= cue.end)
            continue;
        // Numbered by the blocks written, so skipped cues leave no gap.
        blocks.append(QString::number(blocks.size() + 1) + '\n' + timestampOf(cue.start) + " --> "
                      + timestampOf(cue.end) + '\n' + text + '\n');
    }
    // Each block already ends its line, so this one makes the blank line.
    return blocks.join(u'\n');
}

}  // namespace vl
