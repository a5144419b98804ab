#include "vl_netsource/hls/hls_subtitles.h"

#include "vl_core/url.h"
#include "vl_netsource/hls/hls_playlist.h"

#include <QRegularExpression>

#include <set>

namespace vl {
namespace {

struct VttCue {
    Duration start;
    Duration end;
    QString text;

    bool operator<(const VttCue& other) const
    {
        return std::tie(start, end, text) < std::tie(other.start, other.end, other.text);
    }
};

Duration parseTime(const QString& text)
{
    double seconds = 0;
    for (const QString& part : text.split(':'))
        seconds = seconds * 60 + part.toDouble();
    return fromSeconds(seconds);
}

QString formatTime(Duration time)
{
    const long long ms = wholeMilliseconds(time);
    return QString::asprintf("%02lld:%02lld:%02lld.%03lld", ms / 3'600'000, ms / 60'000 % 60,
                             ms / 1000 % 60, ms % 1000);
}

bool isBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

// No block holds "-->" beyond its first line: a line with one is the next cue's timing, blank
// line or not.
bool endsBlock(const QString& line)
{
    return isBlank(line) || line.contains(u"-->");
}

std::vector<VttCue> parseCues(const QString& text)
{
    static const QRegularExpression otherBlock("^(WEBVTT|NOTE|STYLE|REGION)",
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression timing(
        QString(R"(%1\s*-->\s*%1)").arg(R"(((?:\d{1,3}:)?\d{1,2}:\d{2}\.\d{3}))"));
    const QStringList lines = hlsLines(text);
    const auto blockEnd = [&](qsizetype from) {
        while (from < lines.size() && !endsBlock(lines[from]))
            ++from;
        return from;
    };
    std::vector<VttCue> cues;
    for (qsizetype at = 0; at < lines.size();) {
        if (isBlank(lines[at])) {
            ++at;
        } else if (lines[at].trimmed().contains(otherBlock)) {
            at = blockEnd(at + 1);
        } else {
            // An identifier may stand above the timing; where the cues carry them, the line above
            // the next timing is the next cue's identifier.
            const bool identified = !lines[at].contains(timing) && at + 1 < lines.size()
                                    && lines[at + 1].contains(timing);
            const qsizetype timed = identified ? at + 1 : at;
            const auto times = timing.match(lines[timed]);
            if (!times.hasMatch()) {
                ++at;
                continue;
            }
            qsizetype end = blockEnd(timed + 1);
            if (identified && end < lines.size() && lines[end].contains(timing) && end - timed > 2)
                --end;
            const VttCue cue{parseTime(times.captured(1)), parseTime(times.captured(2)),
                             lines.sliced(timed + 1, end - timed - 1).join('\n')};
            if (cue.start < cue.end && !cue.text.isEmpty())
                cues.push_back(cue);
            at = end;
        }
    }
    return cues;
}

bool needsShift(const std::vector<VttCue>& cues, Duration offset, const std::set<VttCue>& earlier)
{
    // An earlier cue that reaches into this chunk shows that its times are the title's.
    return std::ranges::all_of(cues, [&](const VttCue& cue) {
        const bool carriedOver = cue.start < offset && cue.end >= offset && earlier.contains(cue);
        return cue.end <= offset + 1s && !carriedOver;
    });
}

}  // namespace

std::vector<HlsSubtitleInfo> parseHlsMasterSubtitles(const QString& base, const QString& text)
{
    std::vector<HlsSubtitleInfo> renditions;
    for (const QString& line : hlsLines(text)) {
        if (!line.trimmed().startsWith("#EXT-X-MEDIA"))
            continue;
        const auto attributes = hlsAttributes(line);
        if (attributes["TYPE"].toUpper() != "SUBTITLES" || attributes["URI"].isEmpty())
            continue;
        renditions.push_back({.index = static_cast<int>(renditions.size()),
                              .uri = resolveUrl(base, attributes["URI"]),
                              .language = hlsAttribute(attributes, "LANGUAGE"),
                              .name = hlsAttribute(attributes, "NAME"),
                              .isDefault = attributes["DEFAULT"].toUpper() == "YES"});
    }
    return renditions;
}

QString mergeHlsSubtitleChunks(const std::vector<HlsSubtitleChunk>& chunks)
{
    std::set<VttCue> merged;
    for (const HlsSubtitleChunk& chunk : chunks) {
        const auto cues = parseCues(chunk.text);
        const Duration shift = needsShift(cues, chunk.offset, merged) ? chunk.offset : Duration();
        for (const VttCue& cue : cues)
            merged.insert({cue.start + shift, cue.end + shift, cue.text});
    }
    QString text = merged.empty() ? "WEBVTT\n" : "WEBVTT\n\n";
    for (const VttCue& cue : merged)
        text += formatTime(cue.start) + " --> " + formatTime(cue.end) + '\n' + cue.text + "\n\n";
    return text;
}

}  // namespace vl
