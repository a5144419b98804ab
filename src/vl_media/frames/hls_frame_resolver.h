#pragma once

#include "vl_async/scope.h"
#include "vl_media/frames/hls_timeline.h"
#include "vl_media/request_headers.h"

#include <map>

namespace vl {

// Finds the segment of an HLS stream that holds a frame, in the stream's leanest variant. A
// playlist is fetched once in half an hour, however many ask for it. It outlives its tasks.
class HlsFrameResolver {
public:
    // Whether the address, less its query, names a playlist.
    static bool isHlsUri(const QString& address);

    explicit HlsFrameResolver(Clock clock = currentTime) : clock_(std::move(clock)) {}

    // Nothing when a playlist cannot be read or `locateHlsFrame` finds nothing.
    Task<std::optional<ResolvedHlsFrame>> resolve(QString address, Duration position,
                                                  HttpHeaders headers);

    // Reads the playlists ahead of the first `resolve`.
    Task<> warmup(QString address, HttpHeaders headers);

private:
    struct Playlist {
        QString address;
        QString text;
    };

    struct CachedPlaylist {
        Future<std::optional<Playlist>> answer;
        Timestamp fetchedAt;
    };

    Task<std::optional<Playlist>> mediaPlaylist(QString address, HttpHeaders headers);
    Future<std::optional<Playlist>> playlist(const QString& address, const HttpHeaders& headers);
    Task<std::optional<Playlist>> fetch(QString address, HttpHeaders headers);

    Clock clock_;
    std::map<QString, CachedPlaylist> cache_;  // fetches under way included
    Scope scope_;
};

}  // namespace vl
