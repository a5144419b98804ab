#include "vl_netsource/proxy/playlist_service.h"

#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_netsource/proxy/loopback_playlists.h"

#include <QRegularExpression>

namespace vl {
namespace {

constexpr int kWarmFetches = 4;

// Renditions and relayed auxiliary files are numbered from here, clear of the cached ones.
constexpr int kFirstRelayedNumber = 100'000;

// In pieces, so that a long one is not copied into the socket at once.
Task<> respondPlaylist(HttpExchange* exchange, QByteArray text)
{
    constexpr qsizetype kPieceBytes = kMiB;
    exchange->start(
        200, {{"content-type", "application/vnd.apple.mpegurl"}, {"cache-control", "no-store"}},
        text.size());
    for (qsizetype at = 0; at < text.size(); at += kPieceBytes)
        co_await exchange->write(text.mid(at, kPieceBytes));
}

QString relayedAuxPath(CachedMediaTarget* target, const QString& uri)
{
    const qsizetype number = kFirstRelayedNumber + target->relayedAuxNames.size();
    QString& name = target->relayedAuxNames[uri];
    if (name.isEmpty())
        name = QString("x/%1").arg(number);
    target->relayedUris[name] = uri;
    return "/h/" + target->token + '/' + name;
}

// The files other than segments (and other than playlists, in a master) that a playlist names,
// each once.
QStringList auxUrisOf(const HlsPlaylist& playlist)
{
    QStringList uris;
    QSet<QString> seen;
    for (const HlsUriRef& ref : playlist.refs) {
        const bool isPlaylist = ref.kind == HlsUriKind::Variant || ref.kind == HlsUriKind::Media;
        if (ref.kind != HlsUriKind::Segment && !(playlist.isMaster && isPlaylist)
            && !seen.contains(ref.uri)) {
            seen.insert(ref.uri);
            uris.append(ref.uri);
        }
    }
    return uris;
}

QStringList auxUrisOf(const FetchedText& source)
{
    const auto unchanged = [](const QString&, HlsUriKind, int) { return QString(); };
    return auxUrisOf(rewriteHlsPlaylist(source.base, unchanged, source.text));
}

QString relayedSegmentName(int variant, int number)
{
    return QString("s/%1/%2").arg(variant).arg(number);
}

struct RelayedText {
    QByteArray text;
    std::vector<std::pair<QString, QString>> segments;  // by name
    RelayedSegments numbers;
};

// Segments are numbered by their media sequence, which holds while a live window moves.
RelayedText relayedText(const FetchedText& source, int variant, const LoopbackPaths& paths,
                        const QHash<QString, QString>& auxPaths)
{
    static const QRegularExpression sequenceTag(R"(#EXT-X-MEDIA-SEQUENCE:\s*\d*?(\d{1,9})\b)");
    const int sequence = sequenceTag.match(source.text).captured(1).toInt();
    RelayedText relayed;
    const auto rewrite = [&](const QString& uri, HlsUriKind kind, int index) {
        if (kind != HlsUriKind::Segment)
            return auxPaths.value(uri);
        relayed.segments.emplace_back(relayedSegmentName(variant, sequence + index), uri);
        return paths.segment(variant, sequence + index, uri);
    };
    relayed.text = rewriteHlsPlaylist(source.base, rewrite, source.text).text.toUtf8();
    relayed.numbers = {sequence, sequence + static_cast<int>(relayed.segments.size())};
    return relayed;
}

// A player reads on in the copy of a live playlist that it has until that runs out, while
// another reader of the same playlist (a preview, a probe) may fetch several newer copies
// meanwhile. So a segment's name stays while it is in one of the last two copies, or less than
// a window behind the newest: a copy's names go once the window has moved wholly past it.
RelayedSegments windowBehind(const RelayedSegments& newest)
{
    return {newest.first - (newest.end - newest.first), newest.first};
}

std::vector<RelayedSegments> keptNumbers(const std::deque<RelayedSegments>& copies)
{
    std::vector<RelayedSegments> kept(copies.begin(), copies.end());
    if (!copies.empty())
        kept.push_back(windowBehind(copies.back()));
    return kept;
}

bool keepsName(const std::deque<RelayedSegments>& copies, int number)
{
    return !copies.empty()
           && (windowBehind(copies.back()).holds(number)
               || std::ranges::any_of(copies, [&](auto& copy) { return copy.holds(number); }));
}

// A worker reads the text; the window takes the names a few at a time, as a live playlist comes
// again every few seconds.
Task<QByteArray> rewriteForRelay(CachedMediaTarget* target, int variant, FetchedText source)
{
    constexpr int kNamesAtOnce = 2'000;
    QHash<QString, QString> auxPaths;
    for (const QString& uri : co_await runOnWorker([source] { return auxUrisOf(source); }))
        auxPaths[uri] = relayedAuxPath(target, uri);
    RelayedText relayed =
        co_await runOnWorker([source, variant, paths = LoopbackPaths{target->token}, auxPaths] {
            return relayedText(source, variant, paths, auxPaths);
        });
    std::deque<RelayedSegments>& copies = target->relayedCopies[variant];
    const std::vector<RelayedSegments> wereKept = keptNumbers(copies);
    copies.push_back(relayed.numbers);
    if (copies.size() > 2)
        copies.pop_front();
    // Grown by itself, the table would rehash every name it holds in one go. The names of the
    // next copy of the playlist are mostly there already.
    target->relayedUris.reserve(
        2 * std::max<qsizetype>(target->relayedUris.size(), std::ssize(relayed.segments)));
    for (std::size_t i = 0; i < relayed.segments.size(); ++i) {
        if (i % kNamesAtOnce == kNamesAtOnce - 1)
            co_await yieldToEventLoop();
        // A newer copy read meanwhile may have let this one go.
        if (keepsName(copies, relayed.numbers.first + static_cast<int>(i)))
            target->relayedUris.insert(relayed.segments[i].first, relayed.segments[i].second);
    }
    freeOnWorker(std::move(relayed.segments));
    int checked = 0;
    for (const RelayedSegments& numbers : wereKept) {
        for (int number = numbers.first; number < numbers.end; ++number) {
            if (++checked % kNamesAtOnce == 0)
                co_await yieldToEventLoop();
            if (!keepsName(copies, number))
                target->relayedUris.remove(relayedSegmentName(variant, number));
        }
    }
    co_return relayed.text;
}

bool describesOtherMedia(const SegmentRecords& records, int variant,
                         const std::vector<HlsUriRef>& listed)
{
    return std::ranges::any_of(records.of(variant), [&](const CacheSegment& old) {
        return old.index < 0 || old.index >= std::ssize(listed)
               || listed[old.index].duration != old.duration;
    });
}

// What the text of a media playlist is, at a glance.
struct VariantText {
    bool isLive = false;
    bool hasSegments = false;
    bool hasByteRanges = false;
    std::int64_t segmentLines = 0;
};

VariantText glanceAt(const QString& text)
{
    VariantText glance{.isLive = !text.contains("#EXT-X-ENDLIST"),
                       .hasSegments = text.contains("#EXTINF"),
                       .hasByteRanges = text.contains("BYTERANGE")};
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        const QStringView filled = line.trimmed();
        glance.segmentLines += !filled.isEmpty() && !filled.startsWith('#');
    }
    return glance;
}

// The segments of an ended media playlist, and whether they describe other media than the
// records of the variant.
struct ListedSegments {
    std::vector<HlsUriRef> segments;
    bool describeOtherMedia = false;
};

ListedSegments listSegments(const FetchedText& source, const SegmentRecords& records, int variant)
{
    ListedSegments listed{.segments = hlsSegmentsOf(source.base, source.text)};
    listed.describeOtherMedia = describesOtherMedia(records, variant, listed.segments);
    return listed;
}

// A media playlist as the proxy serves it, and the segment records that go with it.
struct ServedVariant {
    HlsAdStrip strip;
    QByteArray text;
    SegmentRecords records;
    QStringList auxUris;  // the entry's, and after them those that the playlist adds
};

// What the player's copy of a media playlist is made from. A copy made ahead stands for as long as
// these have not changed.
struct ServingInputs {
    std::set<int> knownAds;
    SegmentRecords records;
    QStringList auxUris;

    bool sameAs(const ServingInputs& now, int variant) const
    {
        return knownAds == now.knownAds && auxUris == now.auxUris
               && records.holdsSameRecordsOf(variant, now.records);
    }
};

ServingInputs servingInputsOf(MediaCacheEntry& entry, int variant, std::int64_t segmentCount)
{
    return {knownAdSegments(entry, variant, segmentCount), entry.segments, entry.auxUris};
}

// `text` is what the ad filter left of the source. A record keeps what was downloaded of its
// segment from the old one.
ServedVariant rewriteForPlayer(const FetchedText& source, const QString& text,
                               const std::vector<int>& keptIndexes, const ServingInputs& inputs,
                               int variant, const LoopbackPaths& paths)
{
    ServedVariant served{.auxUris = inputs.auxUris};
    AuxNumbers aux(served.auxUris);
    const auto rewrite = [&](const QString& uri, HlsUriKind kind, int index) {
        return kind == HlsUriKind::Segment ? paths.segment(variant, index, uri)
                                           : paths.aux(aux.numberOf(uri));
    };
    const HlsPlaylist playlist = rewriteHlsPlaylist(source.base, rewrite, text, keptIndexes);
    const auto auxOf = [&](const QString& uri) {
        return uri.isEmpty() ? std::nullopt : std::optional(aux.numberOf(uri));
    };
    const auto olds = inputs.records.of(variant);
    auto known = olds.begin();  // the indexes of both go up
    for (const HlsUriRef& ref : playlist.refs) {
        if (ref.kind != HlsUriKind::Segment)
            continue;
        CacheSegment record{.variant = variant,
                            .index = ref.index,
                            .uri = ref.uri,
                            .start = ref.start,
                            .duration = ref.duration,
                            .initAux = auxOf(ref.initUri),
                            .keyAux = auxOf(ref.keyUri),
                            .keyAttributes = ref.keyAttributes,
                            .afterDiscontinuity = ref.afterDiscontinuity};
        known = std::ranges::lower_bound(known, olds.end(), ref.index, {}, &CacheSegment::index);
        if (known != olds.end() && known->index == ref.index) {
            record.bytes = known->bytes;
            record.downloaded = known->downloaded;
            record.firstPts = known->firstPts;
        }
        served.records.push_back(std::move(record));
    }
    served.text = playlist.text.toUtf8();
    return served;
}

// What a rewriting that is no longer wanted makes, a million records say, is freed on a worker.
Task<> freeWhenDone(Future<ServedVariant> serving)
{
    freeOnWorker(co_await std::move(serving));
}

struct StrippedText {
    HlsAdStrip strip;
    bool asItCame = false;  // nothing was cut, nor tidied
};

// Works on copies of what it needs from the entry, on workers: a long playlist takes seconds. The
// text as it came is rewritten beside the search for advertisements, and is the one served where
// the filter leaves it as it was, as it mostly does.
Task<ServedVariant> serveVariant(FetchedText source, ServingInputs inputs, int variant,
                                 LoopbackPaths paths)
{
    auto stripping = runOnWorker([source, known = inputs.knownAds] {
        StrippedText stripped{stripAds(known, source)};
        stripped.asItCame = !stripped.strip.changed() && stripped.strip.text == source.text;
        return stripped;
    });
    auto rewritingAsItCame = runOnWorker([source, inputs, variant, paths] {
        return rewriteForPlayer(source, source.text, {}, inputs, variant, paths);
    });
    StrippedText stripped = co_await std::move(stripping);
    ServedVariant served;
    if (stripped.asItCame) {
        served = co_await std::move(rewritingAsItCame);
    } else {
        served = co_await runOnWorker([source, strip = stripped.strip, inputs, variant, paths] {
            return rewriteForPlayer(source, strip.text, strip.keptIndexes, inputs, variant, paths);
        });
        co_await freeWhenDone(std::move(rewritingAsItCame));
    }
    served.strip = std::move(stripped.strip);
    freeOnWorker(std::exchange(served.strip.text, {}));
    freeOnWorker(std::move(inputs));
    co_return served;
}

}  // namespace

struct ServedAhead {
    ServingInputs inputs;
    Future<ServedVariant> served;
};

Task<> PlaylistService::respondMaster(HttpExchange* exchange, CachedMediaTarget* target)
{
    if (target->masterText)
        co_return co_await respondPlaylist(exchange, *target->masterText);
    // The entry is read while the playlist comes: a long title's records take seconds to read.
    Scope fetching;
    std::optional<Future<Result<FetchedText>>> fetched;
    if (!target->synthesizedMaster)
        fetched = fetching.start(target->upstream.fetchText(target->uri));
    const CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    Result<FetchedText> source = FetchedText{target->synthesizedMaster.value_or(""), target->uri};
    if (fetched)
        source = co_await std::move(*fetched);
    if (source && !co_await runOnWorker([text = source->text] {
            return text.contains("#EXT-X-STREAM-INF");
        })) {
        const QByteArray text = co_await rewriteVariant(target, 0, *source);
        if (target->variantTexts.contains(0))
            target->masterText = text;
        co_return co_await respondPlaylist(exchange, text);
    }
    std::optional<QString> master;
    if (source)
        master = co_await rewriteMaster(target, *source);
    else
        master = offlineMaster(*entry, {target->token});
    if (master)
        target->masterText = master->toUtf8();
    if (!target->masterText)
        co_return respondUpstreamFailure(*exchange);
    co_await respondPlaylist(exchange, *target->masterText);
}

Task<> PlaylistService::respondVariant(HttpExchange* exchange, CachedMediaTarget* target,
                                       int variant)
{
    if (variant < kFirstRelayedNumber)
        target->currentVariant = variant;
    if (target->variantTexts.contains(variant))
        co_return co_await respondPlaylist(exchange, target->variantTexts[variant]);
    Result<FetchedText> source = Err(NetworkFailure("not found"));
    if (const auto warm = target->variantFetches.extract(variant))
        source = co_await warm.mapped();
    if (!source && target->variantUris.contains(variant))
        source = co_await target->upstream.fetchText(target->variantUris[variant]);
    if (source)
        co_return co_await respondPlaylist(exchange,
                                           co_await rewriteVariant(target, variant, *source));
    const CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    if (const auto offline = offlineVariant(*entry, variant, {target->token}))
        co_return co_await respondPlaylist(exchange, offline->toUtf8());
    if (target->variantUris.contains(variant))
        co_return respondUpstreamFailure(*exchange);
    respondNotFound(*exchange);
}

Task<QString> PlaylistService::rewriteMaster(CachedMediaTarget* target, FetchedText source)
{
    struct Read {
        bool separateAudio = false;
        std::vector<HlsVariantInfo> variants;
        std::vector<HlsSubtitleInfo> subtitles;
        QStringList auxUris;
    };
    const Read read = co_await runOnWorker([source] {
        return Read{declaresSeparateAudio(source.text),
                    parseHlsMasterVariants(source.base, source.text),
                    parseHlsMasterSubtitles(source.base, source.text), auxUrisOf(source)};
    });
    target->separateAudio = read.separateAudio;
    target->variants = read.variants;
    target->subtitles = read.subtitles;
    QHash<QString, QString> auxPaths;
    for (const QString& uri : read.auxUris)
        auxPaths[uri] = relayedAuxPath(target, uri);

    struct Rewritten {
        QString text;
        std::map<int, QString> variantUris;
    };
    Rewritten rewritten =
        co_await runOnWorker([source = std::move(source), auxPaths, variants = read.variants,
                              paths = LoopbackPaths{target->token}] {
            Rewritten made;
            const auto rewrite = [&](const QString& uri, HlsUriKind kind, int index) {
                if (kind != HlsUriKind::Variant && kind != HlsUriKind::Media)
                    return auxPaths.value(uri);
                const bool isStream = kind == HlsUriKind::Variant && index < std::ssize(variants)
                                      && variants[index].uri == uri;
                const int number = isStream ? index : kFirstRelayedNumber + index;
                made.variantUris[number] = uri;
                return paths.variant(number);
            };
            made.text = rewriteHlsPlaylist(source.base, rewrite, source.text).text;
            return made;
        });
    for (auto& [number, uri] : rewritten.variantUris)
        target->variantUris.insert_or_assign(number, std::move(uri));
    for (int first = 0; first < kWarmFetches; ++first)
        scope_.spawn(warmVariants(target, first));
    co_return rewritten.text;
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

Task<QByteArray> PlaylistService::rewriteVariant(CachedMediaTarget* target, int variant,
                                                 FetchedText source)
{
    if (variant >= kFirstRelayedNumber)
        co_return source.text.contains("#EXT") ? co_await rewriteForRelay(target, variant, source)
                                               : source.text.toUtf8();
    const CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    const VariantText glance = co_await runOnWorker([source] { return glanceAt(source.text); });
    if (glance.isLive && glance.hasSegments && !std::exchange(entry->wasLive, true))
        store_.save(entry);
    if (glance.isLive || entry->wasLive || glance.hasByteRanges)
        co_return co_await rewriteForRelay(target, variant, source);

    // A long playlist takes seconds to read for the probe and seconds to rewrite, and the player
    // gives up after a few: the player's copy is made meanwhile, as if the probe found nothing
    // new, and made again only when it did.
    const LoopbackPaths paths{target->token};
    ServingInputs inputs = servingInputsOf(*entry, variant, glance.segmentLines);
    Future<ServedVariant> serving = scope_.start(serveVariant(source, inputs, variant, paths));
    auto ahead = std::make_shared<ServedAhead>(std::move(inputs), std::move(serving));
    const auto listing = std::chrono::steady_clock::now();
    ListedSegments listed = co_await runOnWorker([source, records = entry->segments, variant] {
        return listSegments(source, records, variant);
    });
    if (entry->total || listed.describeOtherMedia) {
        target->download->transferring.cancel();
        target->variantTexts.clear();
        store_.reset(entry);
    }
    const auto count = std::ssize(listed.segments);
    co_await adDetector_.probe(target->upstream, co_await store_.open(target->key), variant,
                               std::move(listed.segments), listing);
    const QByteArray text = co_await target->download->rewriting.run(
        applySegments(target, variant, std::move(source), count, std::move(ahead)));
    target->currentVariant = variant;
    fills_.ensureFill(target);
    co_return target->variantTexts[variant] = text;
}

Task<QByteArray> PlaylistService::applySegments(CachedMediaTarget* target, int variant,
                                                FetchedText source, std::int64_t segmentCount,
                                                std::shared_ptr<ServedAhead> ahead)
{
    const CacheEntryPtr entry = co_await store_.open(target->key, target->duration);
    ServingInputs inputs = servingInputsOf(*entry, variant, segmentCount);
    const bool aheadStands = ahead && ahead->inputs.sameAs(inputs, variant);
    ServedVariant served =
        aheadStands ? co_await std::move(ahead->served)
                    : co_await serveVariant(std::move(source), inputs, variant, {target->token});
    if (ahead && !aheadStands)
        scope_.spawn(freeWhenDone(std::move(ahead->served)));
    // They may hold the last copy of the records that this replaces.
    freeOnWorker(std::move(inputs));
    if (ahead)
        freeOnWorker(std::move(ahead->inputs));
    const HlsAdStrip& strip = served.strip;
    std::set<int> dropped;
    for (const HlsAdBreak& found : strip.breaks) {
        const auto& indexes = found.segmentIndexes;
        dropped.insert(indexes.begin(), indexes.end());
        if (!indexes.empty())
            entry->rememberAdRun(
                {variant, indexes.front(), indexes.back(), found.duration, strip.segmentCount});
    }
    co_await assembler_.dropSegments(entry, variant, dropped);
    // Auxiliary numbers are only handed out on the title's rewriting queue, which this runs on.
    entry->auxUris = std::move(served.auxUris);
    const auto& records = served.records;
    if (!records.empty() && (strip.changed() || !entry->duration))
        entry->duration = records.back().end();
    if (!records.empty() && !entry->initAux)
        entry->initAux = records[0].initAux;
    freeOnWorker(entry->replaceSegments(variant, std::move(served.records)));
    entry->adChecked = true;
    store_.save(entry);
    // Freeing a long playlist's texts and lists would hold the window up for tens of milliseconds.
    QByteArray text = std::move(served.text);
    freeOnWorker(std::move(served));
    freeOnWorker(std::move(source));
    co_return text;
}

}  // namespace vl
