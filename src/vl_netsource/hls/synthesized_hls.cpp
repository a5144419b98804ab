#include "vl_netsource/hls/synthesized_hls.h"

#include "vl_core/bytes.h"
#include "vl_core/url.h"
#include "vl_netsource/hls/hls_playlist.h"

namespace vl {
namespace {

constexpr std::int64_t kSmallestChunk = 64 * kKiB;
constexpr std::int64_t kTsChunkBytes = 4'194'280;  // whole packets

struct Bounds {
    QString startKey;
    QString endKey;
    std::int64_t span = 0;
};

std::optional<std::int64_t> integerOf(const QString& text)
{
    bool ok = false;
    const std::int64_t number = text.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<QString> prefixOf(const QString& key, const QString& ending, const char* shortForm)
{
    const QString lower = key.toLower();
    if (lower == shortForm)
        return "br";
    return lower.endsWith(ending) ? std::optional(lower.chopped(ending.size())) : std::nullopt;
}

Bounds widestBounds(const QueryItems& items)
{
    const QHash<QString, QString> lastValue(items.begin(), items.end());
    Bounds widest;
    for (const auto& startKey : items | std::views::keys) {
        const auto prefix = prefixOf(startKey, "start", "brs");
        for (const auto& endKey : items | std::views::keys) {
            if (!prefix || prefix != prefixOf(endKey, "end", "bre"))
                continue;
            const std::int64_t start = integerOf(lastValue[startKey]).value_or(-1);
            const std::int64_t end = integerOf(lastValue[endKey]).value_or(-1);
            if (start >= 0 && end > start && end - start > widest.span)
                widest = {startKey, endKey, end - start};
        }
    }
    return widest;
}

std::optional<RangeChunkLayout> layoutOfSample(const QString& uri)
{
    const Bounds bounds = widestBounds(queryItemsOf(uri));
    if (!isHttpUrl(uri) || bounds.span < kSmallestChunk)
        return std::nullopt;
    const QString address = uri.section('#', 0, 0);
    QStringList rest = address.section('?', 1).split('&', Qt::SkipEmptyParts);
    rest.removeIf([&](const QString& item) {
        const QString key = percentDecode(item.section('=', 0, 0));
        const QString value = item.section('=', 1);
        const bool plainBound = key.toLower() == "start" || key.toLower() == "end";
        return key == bounds.startKey || key == bounds.endKey || (plainBound && integerOf(value))
               || value == QString::number(bounds.span);
    });
    return RangeChunkLayout{.templateUri = address.section('?', 0, 0)
                                           + (rest.isEmpty() ? "" : '?' + rest.join('&')),
                            .startKey = bounds.startKey,
                            .endKey = bounds.endKey,
                            .chunkBytes = RangeChunkLayout::defaultChunkBytes(uri),
                            .path = pathOf(uri)};
}

}  // namespace

std::optional<RangeChunkLayout> RangeChunkLayout::fromSamples(const QStringList& uris)
{
    QStringList paths;
    QHash<QString, RangeChunkLayout> latest;
    for (const QString& uri : uris) {
        if (const auto sample = layoutOfSample(uri)) {
            paths.append(sample->path);
            latest[sample->path] = *sample;
        }
    }
    const auto commonest =
        std::ranges::max_element(paths, {}, [&](const QString& one) { return paths.count(one); });
    if (paths.isEmpty() || paths.count(*commonest) < 2)
        return std::nullopt;
    return latest[*commonest];
}

std::int64_t RangeChunkLayout::defaultChunkBytes(const QString& uri)
{
    return pathOf(uri).contains(".ts", Qt::CaseInsensitive) ? kTsChunkBytes : 4 * kMiB;
}

QString RangeChunkLayout::uriForRange(std::int64_t start, std::int64_t end) const
{
    return templateUri + (templateUri.contains('?') ? '&' : '?') + startKey + '='
           + QString::number(start) + '&' + endKey + '=' + QString::number(end);
}

std::vector<SynthesizedSegment> RangeChunkLayout::plan(Duration duration) const
{
    std::vector<SynthesizedSegment> segments;
    const std::int64_t whole = wholeMilliseconds(duration);
    std::int64_t left = whole;
    for (std::int64_t start = 0; chunkBytes > 0 && start < totalBytes; start += chunkBytes) {
        const std::int64_t end = std::min(totalBytes, start + chunkBytes);
        const std::int64_t ms = end == totalBytes ? left : chunkBytes * whole / totalBytes;
        segments.push_back({uriForRange(start, end), ms * 1ms});
        left -= ms;
    }
    return segments;
}

QString buildSynthesizedHls(const std::vector<SynthesizedSegment>& segments)
{
    Duration longest{};
    QString body;
    for (const SynthesizedSegment& segment : segments) {
        longest = std::max(longest, segment.duration);
        body += extinfLine(segment.duration) + segment.uri + '\n';
    }
    return "#EXTM3U\n#EXT-X-VERSION:7\n" + targetDurationLine(longest)
           + "#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXT-X-INDEPENDENT-SEGMENTS\n"
           + body + "#EXT-X-ENDLIST\n";
}

Result<QString> buildQualityMasterHls(const std::vector<HlsQualitySource>& sources)
{
    if (sources.empty())
        return Err(ParseFailure("至少要一档"));
    QString text = "#EXTM3U\n#EXT-X-VERSION:3\n";
    for (const auto& [uri, bandwidth] : sources)
        text += "#EXT-X-STREAM-INF:BANDWIDTH=" + QString::number(bandwidth) + '\n' + uri + '\n';
    return text;
}

}  // namespace vl
