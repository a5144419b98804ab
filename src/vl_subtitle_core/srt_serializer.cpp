#include "vl_subtitle_core/srt_serializer.h"

#include "vl_subtitle_core/subtitle_clock.h"

namespace vl {
namespace {

QString timestampOf(Duration time)
{
    return formatSubtitleClock(std::max(time, 0us)).replace(u'.', u',');
}

}  // namespace

QString serializeSrt(std::span<const Cue> cues)
{
    QString srt;
    int number = 0;
    for (const Cue& cue : cues) {
        const QString text = cue.plainText.trimmed();
        if (text.isEmpty() || cue.start >= cue.end)
            continue;
        srt += QString::number(++number) + '\n';
        srt += timestampOf(cue.start) + " --> " + timestampOf(cue.end) + '\n';
        srt += text + "\n\n";
    }
    return srt;
}

}  // namespace vl
