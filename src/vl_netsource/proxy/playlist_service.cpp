#include "vl_netsource/proxy/playlist_service.h"

#include "vl_netsource/proxy/loopback_playlists.h"

#include <QRegularExpression>

namespace vl {
namespace {

constexpr int kWarmFetches = 4;

// Renditions and relayed auxiliary files are numbered from here, clear of the cached ones.
constexpr int kFirstRelayedNumber = 100'000;

void respondPlaylist(HttpExchange& exchange, const QString& text)
{
    exchange.respond(
        200, text.toUtf8(),
        {{"content-type", "application/vnd.apple.mpegurl"}, {"cache-control", "no-store"}});
}

QString relayedAuxPath(CachedMediaTarget* target, const QString& uri)
{
    QString name = target->relayedUris.key(uri);
    if (!name.startsWith("x/"))
        name = QString("x/%1").arg(kFirstRelayedNumber + target->relayedUris.size());
    target->relayedUris[name] = uri;
    return "/h/" + target->token + '/' + name;
}

// Segments are numbered by their media sequence, which holds while a live window moves.
QString rewriteForRelay(CachedMediaTarget* target, int variant, const FetchedText& source)
{
    static const QRegularExpression sequenceTag(R"(#EXT-X-MEDIA-SEQUENCE:\s*\d*?(\d{1,9})\b)");
    const int sequence = sequenceTag.match(source.text).captured(1).toInt();
    const auto rewrite = [&](const QString& uri, HlsUriKind kind, int index) {
        if (kind != HlsUriKind::Segment)
            return relayedAuxPath(target, uri);
        target->relayedUris[QString("s/%1/%2").arg(variant).arg(sequence + index)] = uri;
        return LoopbackPaths{target->token}.segment(variant, sequence + index, uri);
    };
    return rewriteHlsPlaylist(source.base, rewrite, source.text).text;
}

bool describesOtherMedia(const MediaCacheEntry& entry, int variant, const FetchedText& source)
{
    const auto listed = hlsSegmentsOf(source.base, source.text);
    return entry.total
           || std::ranges::any_of(entry.segmentsOf(variant), [&](const CacheSegment& old) {
                  return old.index < 0 || old.index >= std::ssize(listed)
                         || listed[old.index].duration != old.duration;
              });
}

CacheSegment recordOf(MediaCacheEntry& entry, int variant, const HlsUriRef& ref)
{
    const auto auxOf = [&](const QString& uri) {
        return uri.isEmpty() ? std::nullopt : std::optional(entry.auxNumberOf(uri));
    };
    const CacheSegment* old = entry.segmentOf(variant, ref.index);
    CacheSegment record = old ? *old : CacheSegment{.variant = variant, .index = ref.index};
    record.uri = ref.uri;
    record.start = ref.start;
    record.duration = ref.duration;
    record.initAux = auxOf(ref.initUri);
    record.keyAux = auxOf(ref.keyUri);
    record.keyAttributes = ref.keyAttributes;
    return record;
}

}  // namespace

Task<> PlaylistService::respondMaster(HttpExchange* exchange, CachedMediaTarget* target)
{
    if (target->masterText)
        co_return respondPlaylist(*exchange, *target->masterText);
    const CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    Result<FetchedText> source = FetchedText{target->synthesizedMaster.value_or(""), target->uri};
    if (!target->synthesizedMaster)
        source = co_await target->upstream.fetchText(target->uri);
    if (source && !source->text.contains("#EXT-X-STREAM-INF")) {
        const QString text = co_await rewriteVariant(target, 0, *source);
        if (target->variantTexts.contains(0))
            target->masterText = text;
        co_return respondPlaylist(*exchange, text);
    }
    target->masterText =
        source ? rewriteMaster(target, *source) : offlineMaster(*entry, {target->token});
    if (!target->masterText)
        co_return respondUpstreamFailure(*exchange);
    respondPlaylist(*exchange, *target->masterText);
}

Task<> PlaylistService::respondVariant(HttpExchange* exchange, CachedMediaTarget* target,
                                       int variant)
{
    if (variant < kFirstRelayedNumber)
        target->currentVariant = variant;
    if (target->variantTexts.contains(variant))
        co_return respondPlaylist(*exchange, target->variantTexts[variant]);
    Result<FetchedText> source = Err(NetworkFailure("not found"));
    if (const auto warm = target->variantFetches.extract(variant))
        source = co_await warm.mapped();
    if (!source && target->variantUris.contains(variant))
        source = co_await target->upstream.fetchText(target->variantUris[variant]);
    if (source)
        co_return respondPlaylist(*exchange, co_await rewriteVariant(target, variant, *source));
    const CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    if (const auto offline = offlineVariant(*entry, variant, {target->token}))
        co_return respondPlaylist(*exchange, *offline);
    if (target->variantUris.contains(variant))
        co_return respondUpstreamFailure(*exchange);
    respondNotFound(*exchange);
}

QString PlaylistService::rewriteMaster(CachedMediaTarget* target, const FetchedText& source)
{
    target->separateAudio = declaresSeparateAudio(source.text);
    target->variants = parseHlsMasterVariants(source.base, source.text);
    target->subtitles = parseHlsMasterSubtitles(source.base, source.text);
    const auto rewrite = [&](const QString& uri, HlsUriKind kind, int index) {
        if (kind != HlsUriKind::Variant && kind != HlsUriKind::Media)
            return relayedAuxPath(target, uri);
        const bool isStream = kind == HlsUriKind::Variant && index < std::ssize(target->variants)
                              && target->variants[index].uri == uri;
        const int number = isStream ? index : kFirstRelayedNumber + index;
        target->variantUris[number] = uri;
        return LoopbackPaths{target->token}.variant(number);
    };
    const QString text = rewriteHlsPlaylist(source.base, rewrite, source.text).text;
    for (int first = 0; first < kWarmFetches; ++first)
        scope_.spawn(warmVariants(target, first));
    return text;
}

Task<> PlaylistService::warmVariants(CachedMediaTarget* target, int first)
{
    for (int variant = first; variant < std::ssize(target->variants); variant += kWarmFetches) {
        if (target->variantTexts.contains(variant))
            continue;
        const auto fetching =
            scope_.start(target->upstream.fetchText(target->variants[variant].uri));
        target->variantFetches.insert_or_assign(variant, fetching);
        co_await fetching;
    }
}

Task<QString> PlaylistService::rewriteVariant(CachedMediaTarget* target, int variant,
                                              FetchedText source)
{
    if (variant >= kFirstRelayedNumber)
        co_return source.text.contains("#EXT") ? rewriteForRelay(target, variant, source)
                                               : source.text;
    const CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    const bool isLive = !source.text.contains("#EXT-X-ENDLIST");
    if (isLive && source.text.contains("#EXTINF") && !std::exchange(entry->wasLive, true))
        store_.save(entry);
    if (isLive || entry->wasLive || source.text.contains("BYTERANGE"))
        co_return rewriteForRelay(target, variant, source);

    if (describesOtherMedia(*entry, variant, source)) {
        target->download->transferring.cancel();
        target->variantTexts.clear();
        store_.reset(entry);
    }
    co_await adDetector_.probe(target->upstream, co_await store_.open(target->key), variant,
                               source);
    const QString text =
        co_await target->download->rewriting.run(applySegments(target, variant, source));
    target->currentVariant = variant;
    fills_.ensureFill(target);
    co_return target->variantTexts[variant] = text;
}

Task<QString> PlaylistService::applySegments(CachedMediaTarget* target, int variant,
                                             FetchedText source)
{
    const CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    const HlsAdStrip strip = stripKnownAds(*entry, variant, source);
    std::set<int> dropped;
    for (const HlsAdBreak& found : strip.breaks) {
        const auto& indexes = found.segmentIndexes;
        dropped.insert(indexes.begin(), indexes.end());
        if (!indexes.empty())
            entry->rememberAdRun(
                {variant, indexes.front(), indexes.back(), found.duration, strip.segmentCount});
    }
    co_await assembler_.dropSegments(entry, variant, dropped);

    const LoopbackPaths paths{target->token};
    const auto rewrite = [&](const QString& uri, HlsUriKind kind, int index) {
        return kind == HlsUriKind::Segment ? paths.segment(variant, index, uri)
                                           : paths.aux(entry->auxNumberOf(uri));
    };
    const HlsPlaylist playlist =
        rewriteHlsPlaylist(source.base, rewrite, strip.text, strip.keptIndexes);
    std::vector<CacheSegment> records;
    for (const HlsUriRef& ref : playlist.refs) {
        if (ref.kind == HlsUriKind::Segment)
            records.push_back(recordOf(*entry, variant, ref));
    }
    entry->replaceSegments(variant, records);
    if (!records.empty() && (strip.changed() || !entry->duration))
        entry->duration = records.back().end();
    if (!records.empty() && !entry->initAux)
        entry->initAux = records[0].initAux;
    entry->adChecked = true;
    store_.save(entry);
    co_return playlist.text;
}

Task<Result<QString>> fetchSubtitleRendition(CachedMediaTarget* target, int index)
{
    if (!target)
        co_return Err(NetworkFailure("这部片子的清单还没登记"));
    if (index < 0 || index >= std::ssize(target->subtitles))
        co_return Err(NetworkFailure("没有这条字幕轨"));
    if (target->subtitleTexts.contains(index))
        co_return target->subtitleTexts[index];
    const auto playlist = co_await target->upstream.fetchText(target->subtitles[index].uri);
    if (!playlist)
        co_return Err(playlist.error());
    if (playlist->text.contains("-->"))
        co_return target->subtitleTexts[index] = playlist->text;
    const auto segments = hlsSegmentsOf(playlist->base, playlist->text);
    std::vector<HlsSubtitleChunk> chunks;
    for (const HlsUriRef& segment : segments) {
        if (const auto chunk = co_await target->upstream.fetchText(segment.uri))
            chunks.push_back({chunk->text, segment.start});
    }
    if (chunks.empty())
        co_return Err(
            NetworkFailure(segments.empty() ? "字幕清单里没有分片" : "字幕分片一片都没取到"));
    co_return target->subtitleTexts[index] = mergeHlsSubtitleChunks(chunks);
}

}  // namespace vl
