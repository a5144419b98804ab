/*
 * Builds the local paths of a title's HLS parts and writes playlists from the cache entry alone,
 * so that stored segments can be listed without asking the upstream. The master playlist leads to
 * one variant, whose playlist leads to segments, keys and init sections. The path shapes must
 * agree with what CachedMediaProxy::route() takes apart.
 */
#include "vl_netsource/proxy/loopback_playlists.h"

#include "vl_core/url.h"
#include "vl_netsource/hls/hls_playlist.h"

#include <algorithm>
#include <array>

namespace vl {

QString LoopbackPaths::variant(int number) const
{
    return QString("/h/%1/v/%2.m3u8").arg(token).arg(number);
}

QString LoopbackPaths::segment(int variant, std::int64_t index, const QString& uri) const
{
    static constexpr std::array<QStringView, 14> kSuffixes{
        u".ts",  u".m4s",    u".mp4", u".m4a", u".mp4a", u".mp3",  u".aac",
        u".vtt", u".webvtt", u".ac3", u".ec3", u".ogg",  u".flac", u".wav"};
    // A million segments may come through here, so no more strings than the answer.
    const QString path = pathOf(uri);
    const QStringView name = QStringView(path).sliced(path.lastIndexOf('/') + 1);
    const qsizetype dot = name.lastIndexOf('.');
    const QStringView tail = dot < 0 ? QStringView() : name.sliced(dot);
    const auto known = std::ranges::find_if(kSuffixes, [&](QStringView suffix) {
        return tail.compare(suffix, Qt::CaseInsensitive) == 0;
    });
    QString answer = "/h/" + token + "/s/";
    answer += QString::number(variant) + '/' + QString::number(index);
    // The suffix comes from the table, so "b.M4S" gives ".m4s" and "b.php" gives ".ts".
    answer += known == kSuffixes.end() ? u".ts" : *known;
    return answer;
}

QString LoopbackPaths::aux(int number) const
{
    return QString("/h/%1/x/%2").arg(token).arg(number);
}

std::optional<QString> offlineMaster(const MediaCacheEntry& entry, const LoopbackPaths& paths)
{
    // A variant that is only partly stored does not count here.
    const auto variant = entry.assembled ? entry.assembledVariant() : entry.completeVariant();
    if (!variant)
        return std::nullopt;
    return "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000000\n" + paths.variant(*variant) + '\n';
}

std::optional<QString> offlineVariant(const MediaCacheEntry& entry, int variant,
                                      const LoopbackPaths& paths)
{
    QString body;
    Duration longest{};
    std::optional<int> init;
    bool encrypted = false;
    for (const CacheSegment& segment : entry.segmentsOf(variant)) {
        if (!segment.downloaded)
            continue;
        // The line is written only when the init section changes, as it holds for the segments
        // that follow.
        if (const auto own = entry.initAuxOf(segment); own && std::exchange(init, own) != own)
            body += "#EXT-X-MAP:URI=\"" + paths.aux(*own) + "\"\n";
        if (segment.keyAux)
            body += "#EXT-X-KEY:" + segment.keyAttributes + ",URI=\"" + paths.aux(*segment.keyAux)
                    + "\"\n";
        else if (encrypted)
            body += "#EXT-X-KEY:METHOD=NONE\n";
        encrypted = segment.keyAux.has_value();
        longest = std::max(longest, segment.duration);
        body += extinfLine(segment.duration) + paths.segment(variant, segment.index, segment.uri)
                + '\n';
    }
    if (body.isEmpty())
        return std::nullopt;
    // The header is put together last because the longest duration is known only after the loop.
    return "#EXTM3U\n#EXT-X-PLAYLIST-TYPE:VOD\n" + targetDurationLine(longest) + body
           + "#EXT-X-ENDLIST\n";
}

}  // namespace vl
