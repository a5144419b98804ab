#include "vl_netsource/hls/hls_subtitles.h"

#include "vl_core/url.h"
#include "vl_netsource/ads/mp2t_pts.h"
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
    const long long ms = std::max<long long>(wholeMilliseconds(time), 0);
    return QString::asprintf("%02lld:%02lld:%02lld.%03lld", ms / 3'600'000, ms / 60'000 % 60,
                             ms / 1000 % 60, ms % 1000);
}

bool isBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

// The header's X-TIMESTAMP-MAP: the MPEG-TS time less the local time of one instant, so that a cue
// at local time t stands at t plus this on the MPEG-TS clock.
std::optional<Duration> timestampMapOf(const QStringList& lines, const QRegularExpression& time)
{
    if (lines.isEmpty() || !lines[0].trimmed().remove(QChar(0xfeff)).startsWith(u"WEBVTT"))
        return std::nullopt;
    for (qsizetype at = 1; at < lines.size() && !isBlank(lines[at]) && !lines[at].contains(u"-->");
         ++at) {
        const QString line = lines[at].trimmed();
        if (!line.startsWith(u"X-TIMESTAMP-MAP="))
            continue;
        std::optional<std::uint64_t> ticks;
        std::optional<Duration> local;
        for (const QString& field : line.sliced(16).split(',')) {
            const QString key = field.section(':', 0, 0).trimmed().toUpper();
            const QString value = field.section(':', 1).trimmed();
            bool ok = false;
            if (const std::uint64_t n = value.toULongLong(&ok); key == "MPEGTS" && ok)
                ticks = n;
            else if (key == "LOCAL" && time.match(value).capturedLength() == value.size())
                local = parseTime(value);
        }
        if (ticks && local)
            return fromMpegTsTicks(*ticks) - *local;
        return std::nullopt;
    }
    return std::nullopt;
}

// No block holds "-->" beyond its first line: a line with one is the next cue's timing, blank
// line or not.
bool endsBlock(const QString& line)
{
    return isBlank(line) || line.contains(u"-->");
}

constexpr const char* kTime = R"(((?:\d{1,3}:)?\d{1,2}:\d{2}\.\d{3}))";

struct ChunkCues {
    std::vector<VttCue> cues;
    std::optional<Duration> mpegTsLessLocal;
};

ChunkCues parseCues(const QString& text)
{
    static const QRegularExpression otherBlock("^(WEBVTT|NOTE|STYLE|REGION)",
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression timing(QString(R"(%1\s*-->\s*%1)").arg(kTime));
    static const QRegularExpression time(QString("^%1").arg(kTime));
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
    return {std::move(cues), timestampMapOf(lines, time)};
}

bool needsShift(const std::vector<VttCue>& cues, Duration offset, const std::set<VttCue>& earlier)
{
    // An earlier cue that reaches into this chunk shows that its times are the title's.
    return std::ranges::all_of(cues, [&](const VttCue& cue) {
        const bool carriedOver = cue.start < offset && cue.end >= offset && earlier.contains(cue);
        return cue.end <= offset + 1s && !carriedOver;
    });
}

// Where the video's clock says that a chunk's cues play, given the MPEG-TS time less the local
// time of one instant; the segment's place in the playlist only guesses it.
Duration placedBy(const HlsVideoClock& video, Duration mpegTsLessLocal)
{
    return video.at + roundMpegTsClock(mpegTsLessLocal - video.pts);
}

// A chunk without a map, in a stretch whose video clock jumps away from the title's (content going
// on after an advertisement on a clock of its own): its times read as those of the title's start,
// on the MPEG-TS clock, when that puts each cue within the chunk's own segment and the times as
// they stand do not.
std::optional<Duration> impliedShift(const std::vector<VttCue>& cues, const HlsSubtitleChunk& chunk)
{
    constexpr Duration kSlack = 250ms;
    if (!chunk.videoClock || chunk.duration <= 0s || cues.empty())
        return std::nullopt;
    const auto within = [&](Duration shift) {
        return std::ranges::all_of(cues, [&](const VttCue& cue) {
            return cue.start + shift >= chunk.offset - kSlack
                   && cue.start + shift < chunk.offset + chunk.duration + kSlack;
        });
    };
    const Duration shift = placedBy(*chunk.videoClock, chunk.videoClock->titleStart);
    return within(shift) && !within(0s) && (shift > kSlack || shift < -kSlack)
               ? std::optional(shift)
               : std::nullopt;
}

// Chunks whose headers map their times each on its own may place one cue that they repeat a
// fraction of a millisecond apart; that is still one cue.
void insertOnce(std::set<VttCue>& merged, VttCue cue)
{
    constexpr Duration kSame = 1ms;
    for (auto at = merged.lower_bound({cue.start - kSame + 1us, Duration::min(), {}});
         at != merged.end() && at->start < cue.start + kSame; ++at) {
        if (at->text == cue.text && std::chrono::abs(at->end - cue.end) < kSame)
            return;
    }
    merged.insert(std::move(cue));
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
        const auto [cues, mpegTsLessLocal] = parseCues(chunk.text);
        const Duration shift =
            mpegTsLessLocal && chunk.videoClock
                ? placedBy(*chunk.videoClock, *mpegTsLessLocal)
                : impliedShift(cues, chunk)
                      .value_or(needsShift(cues, chunk.offset, merged) ? chunk.offset : Duration());
        for (const VttCue& cue : cues) {
            // A map may put a cue before the title's start.
            if (cue.end + shift > 0s)
                insertOnce(merged, {cue.start + shift, cue.end + shift, cue.text});
        }
    }
    QString text = merged.empty() ? "WEBVTT\n" : "WEBVTT\n\n";
    for (const VttCue& cue : merged)
        text += formatTime(cue.start) + " --> " + formatTime(cue.end) + '\n' + cue.text + "\n\n";
    return text;
}

}  // namespace vl
