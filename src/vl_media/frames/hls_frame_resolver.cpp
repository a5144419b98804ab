/*
 * Turns a playlist address and a position into the segment to fetch. The address is read as a
 * playlist, and if it lists variants, the leanest one is read in turn. Each read goes through a
 * cache of futures, so callers that come during a fetch wait for the same answer. Failed reads are
 * taken out of the cache again.
 */
#include "vl_media/frames/hls_frame_resolver.h"

#include "vl_async/waiting.h"
#include "vl_core/url.h"
#include "vl_media/frames/hls_download.h"

namespace vl {
namespace {

constexpr Duration kCacheLifetime = 30min;
constexpr Duration kFetchLimit = 10s;

}  // namespace

bool HlsFrameResolver::isHlsUri(const QString& address)
{
    // The query is cut off and case ignored, so "Main.M3U8?id=1" counts as a playlist.
    const QString path = address.section('?', 0, 0).toLower();
    return path.endsWith(".m3u8") || path.endsWith(".m3u");
}

Task<std::optional<ResolvedHlsFrame>> HlsFrameResolver::resolve(QString address, Duration position,
                                                                HttpHeaders headers)
{
    if (position < 0s)
        co_return std::nullopt;
    const std::optional<Playlist> media = co_await mediaPlaylist(address, headers);
    co_return media ? locateHlsFrame(media->text, media->address, position) : std::nullopt;
}

Task<> HlsFrameResolver::warmup(QString address, HttpHeaders headers)
{
    co_await mediaPlaylist(address, headers);
}

auto HlsFrameResolver::mediaPlaylist(QString address, HttpHeaders headers)
    -> Task<std::optional<Playlist>>
{
    if (!isHlsUri(address))
        co_return std::nullopt;
    const std::optional<Playlist> first = co_await playlist(address, headers);
    // Only one step is followed. Without a variant the first playlist is itself the media
    // playlist, or nothing if it could not be read.
    if (const auto variant = first ? leanestHlsVariant(first->text) : std::nullopt)
        co_return co_await playlist(resolveUrl(first->address, *variant), headers);
    co_return first;
}

auto HlsFrameResolver::playlist(const QString& address, const HttpHeaders& headers)
    -> Future<std::optional<Playlist>>
{
    const Timestamp now = clock_();
    // Old entries are cleared on each request, so no timer is needed. The age counts from the
    // start of the fetch.
    std::erase_if(
        cache_, [&](const auto& entry) { return now - entry.second.fetchedAt >= kCacheLifetime; });
    if (const auto found = cache_.find(address); found != cache_.end())
        return found->second.answer;
    const Promise<std::optional<Playlist>> fetched;
    // The entry goes in before the fetch starts, because a fetch that fails erases it by address.
    cache_.emplace(address, CachedPlaylist{fetched.future(), now});
    scope_.spawn(fulfil(fetched, fetch(address, headers)));
    return fetched.future();
}

auto HlsFrameResolver::fetch(QString address, HttpHeaders headers) -> Task<std::optional<Playlist>>
{
    const auto body = co_await downloadWhole({address, headers, kFetchLimit});
    // Bytes that are not UTF-8 are no playlist text and count as a failed read.
    if (body && QByteArrayView(*body).isValidUtf8())
        co_return Playlist{address, QString::fromUtf8(*body)};
    cache_.erase(address);  // the next request tries again
    co_return std::nullopt;
}

}  // namespace vl
