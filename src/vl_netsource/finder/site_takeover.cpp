#include "vl_netsource/finder/site_takeover.h"

#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_core/text.h"
#include "vl_core/url.h"
#include "vl_netsource/hls/hls_playlist.h"
#include "vl_netsource/media_downloader.h"

namespace vl {
namespace {

constexpr auto kFallbackUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                                    "(KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36";
constexpr std::int64_t kLargestPlaylist = 8 * kMiB;
constexpr std::int64_t kHeadBytes = 16 * kKiB;
constexpr Duration kSameLength = 5s;

NoTakeover underDrm()
{
    return {"这条流受 DRM 保护"};
}

// A plain AES-128 key is part of HLS; every other method needs a licence.
bool announcesDrm(const QString& playlist)
{
    return std::ranges::any_of(hlsLines(playlist), [](const QString& line) {
        if (!line.startsWith("#EXT-X-KEY:") && !line.startsWith("#EXT-X-SESSION-KEY:"))
            return false;
        const auto attributes = hlsAttributes(line);
        const QString method = attributes.value("METHOD");
        return (method != "NONE" && method != "AES-128")
               || attributes.value("KEYFORMAT", "identity") != "identity";
    });
}

const ManifestChoice* longestOf(const std::vector<ManifestChoice>& choices,
                                std::optional<double> targetSeconds)
{
    const auto best = std::ranges::max_element(choices, {}, [&](const ManifestChoice& choice) {
        const bool fits =
            targetSeconds && abs(choice.length - fromSeconds(*targetSeconds)) <= kSameLength;
        return std::tuple(fits, fits ? 0 : choice.length / kSameLength, choice.isMaster);
    });
    return best == choices.end() ? nullptr : &*best;
}

// What a playlist says: the first variant of a master, or the length of a media playlist.
struct ReadManifest {
    std::optional<QString> firstVariant;
    std::optional<ManifestChoice> media;
    bool hasDrm = false;
};

// A long playlist takes a while, so a worker runs this.
ReadManifest readManifest(const QString& base, const QString& text)
{
    ReadManifest read{.hasDrm = announcesDrm(text)};
    if (const auto variants = parseHlsMasterVariants(base, text); !variants.empty()) {
        read.firstVariant = variants.front().uri;
        return read;
    }
    const auto segments = hlsSegmentsOf(base, text);
    if (text.trimmed().startsWith("#EXTM3U") && !segments.empty())
        read.media = ManifestChoice{.length = segments.back().start + segments.back().duration,
                                    .firstSegment = segments.front().uri,
                                    .firstSegmentLength = segments.front().duration,
                                    .hasDrm = read.hasDrm};
    return read;
}

}  // namespace

SiteTakeover::SiteTakeover(VlHttpClient& client, const std::optional<QString>& referer,
                           const QString& userAgent)
    : client_(client), headers_{{"User-Agent", nonBlank(userAgent).value_or(kFallbackUserAgent)}}
{
    if (const auto known = nonBlank(referer))
        headers_.append({"Referer", *known});
}

Task<TakeoverPlan> SiteTakeover::plan(FinderPlayRequest request)
{
    if (std::ranges::any_of(request.manifests + request.segments, looksDrmProtected))
        co_return underDrm();
    if (!request.manifests.isEmpty())
        co_return co_await planHls(request);
    if (!request.duration)
        co_return TakeoverWait{"还不知道片长"};
    const Duration length = fromSeconds(std::round(*request.duration));
    if (const auto layout = RangeChunkLayout::fromSamples(request.segments))
        co_return co_await planRanged(*layout, length);
    if (!request.dash.empty())
        co_return co_await planDash(request.dash.front(), length);
    co_return TakeoverWait{"还没看到片源地址"};
}

Task<std::optional<ManifestChoice>>
SiteTakeover::pickLongestManifest(QStringList manifests, std::optional<double> targetSeconds)
{
    const auto choices = co_await measureAll(manifests);
    const ManifestChoice* longest = longestOf(choices, targetSeconds);
    co_return longest ? std::optional(*longest) : std::nullopt;
}

Task<std::vector<ManifestChoice>> SiteTakeover::measureAll(QStringList manifests)
{
    std::vector<Task<std::optional<ManifestChoice>>> measuring;
    for (const QString& uri : std::as_const(manifests))
        measuring.push_back(measure(uri, /*mayBeMaster=*/true));
    std::vector<ManifestChoice> choices;
    for (const auto& choice : co_await whenAll(std::move(measuring))) {
        if (choice)
            choices.push_back(*choice);
    }
    co_return choices;
}

Task<std::optional<ManifestChoice>> SiteTakeover::measure(QString uri, bool mayBeMaster)
{
    const HttpRequest request{.headers = headers_};
    const auto answer = co_await client_.fetch(uri, request, kLargestPlaylist);
    if (!answer || !answer->isSuccess())
        co_return std::nullopt;
    const auto read = co_await runOnWorker([bytes = answer->bytes, base = answer->finalUri] {
        return readManifest(base, QString::fromUtf8(bytes));
    });
    if (read.firstVariant) {
        auto choice = mayBeMaster ? co_await measure(*read.firstVariant, false) : std::nullopt;
        if (choice) {
            choice->uri = uri;
            choice->isMaster = true;
            choice->hasDrm |= read.hasDrm;
        }
        co_return choice;
    }
    if (!read.media)
        co_return std::nullopt;
    ManifestChoice choice = *read.media;
    choice.uri = uri;
    co_return choice;
}

Task<TakeoverPlan> SiteTakeover::planHls(FinderPlayRequest request)
{
    const auto choices = co_await measureAll(request.manifests);
    const ManifestChoice* title = longestOf(choices, request.duration);
    if (!title)
        co_return NoTakeover{"清单取不到"};
    if (title->hasDrm)
        co_return underDrm();
    if (request.duration && title->length + kSameLength < fromSeconds(*request.duration))
        co_return TakeoverWait{"只看到广告或预告的清单"};

    HlsTakeover takeover{.manifest = title->uri, .length = title->length};
    if (title->isMaster)
        co_return takeover;
    for (const ManifestChoice& choice : choices) {
        if (choice.hasDrm || choice.firstSegmentLength <= 0s
            || abs(choice.length - title->length) > kSameLength)
            continue;
        if (const auto bytes = co_await sizeOf(choice.firstSegment)) {
            takeover.qualities.push_back(
                {choice.uri,
                 std::llround(8.0 * double(*bytes) / toSeconds(choice.firstSegmentLength))});
        }
    }
    std::ranges::sort(takeover.qualities, std::greater(), &HlsQualitySource::bandwidth);
    co_return takeover;
}

// The first boxes of an MP4 file name the handler of its track, and its protection.
Task<TakeoverPlan> SiteTakeover::planDash(DashPair pair, Duration length)
{
    QByteArray video = co_await headOf(pair.video);
    QByteArray audio = co_await headOf(pair.audio);
    if (video.contains("soun")) {
        std::swap(video, audio);
        std::swap(pair.video, pair.audio);
    }
    if (video.contains("tenc") || audio.contains("tenc"))
        co_return underDrm();
    if (!video.contains("vide") || !audio.contains("soun"))
        co_return NoTakeover{"分不出画面和声音"};
    co_return DashTakeover{pair, length};
}

Task<TakeoverPlan> SiteTakeover::planRanged(RangeChunkLayout layout, Duration length)
{
    const auto total = co_await sizeOf(layout.templateUri);
    if (!total)
        co_return NoTakeover{"量不出整片的大小"};
    layout.totalBytes = *total;
    co_return RangedTakeover{layout, length};
}

Task<std::optional<std::int64_t>> SiteTakeover::sizeOf(QString uri)
{
    const auto head = co_await client_.probeRange(uri, headers_);
    if (!head || !head->isSuccess())
        co_return std::nullopt;
    const auto range = parseContentRange(head->header("content-range"));
    co_return range ? range->total : head->contentLength();
}

Task<QByteArray> SiteTakeover::headOf(QString uri)
{
    const HttpRequest request{
        .headers = withHeader(headers_, "Range", QString("bytes=0-%1").arg(kHeadBytes - 1))};
    const auto stream = co_await client_.open(uri, request);
    if (!stream || !(*stream)->head().isSuccess())
        co_return QByteArray();
    co_return (co_await (*stream)->readUpTo(kHeadBytes)).value_or(QByteArray());
}

}  // namespace vl
