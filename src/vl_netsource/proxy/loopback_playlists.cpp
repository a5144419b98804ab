#include "vl_netsource/proxy/loopback_playlists.h"

#include "vl_core/url.h"
#include "vl_netsource/hls/hls_playlist.h"

namespace vl {

QString LoopbackPaths::variant(int number) const
{
    return QString("/h/%1/v/%2.m3u8").arg(token).arg(number);
}

QString LoopbackPaths::segment(int variant, std::int64_t index, const QString& uri) const
{
    static const QStringList kSuffixes{".ts",  ".m4s",    ".mp4", ".m4a", ".mp4a", ".mp3",  ".aac",
                                       ".vtt", ".webvtt", ".ac3", ".ec3", ".ogg",  ".flac", ".wav"};
    const QString suffix = '.' + pathOf(uri).section('.', -1).toLower();
    return "/h/" + token + "/s/" + QString::number(variant) + '/' + QString::number(index)
           + (kSuffixes.contains(suffix) ? suffix : ".ts");
}

QString LoopbackPaths::aux(int number) const
{
    return QString("/h/%1/x/%2").arg(token).arg(number);
}

std::optional<QString> offlineMaster(const MediaCacheEntry& entry, const LoopbackPaths& paths)
{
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
    return "#EXTM3U\n#EXT-X-PLAYLIST-TYPE:VOD\n" + targetDurationLine(longest) + body
           + "#EXT-X-ENDLIST\n";
}

}  // namespace vl
