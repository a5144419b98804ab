#pragma once

#include "vantrel_player/library/media_cache.h"
#include "vantrel_player/library/source_hints.h"
#include "vl_netsource/sources/web_page_video_finder.h"

namespace vl {

class TrackStore;

// A medium that is not a local file, and what its opener has found out about it.
struct OnlineRequest {
    QString displayName;  // may be empty
    QString address;      // what the learner opened; the medium is recorded and cached under it
    std::optional<QString> playableUri;
    std::optional<QString> referer;
    std::optional<QString> userAgent;
    std::optional<QString> sourcePage;
    bool playableIsCached = false;  // `playableUri` is one of the proxy's already
    std::optional<QString> externalAudioUri;
};

// Turn a link that the player cannot read into an address that it can.
struct LinkResolvers {
    using Resolver = std::function<Task<Result<QString>>(QString link)>;

    Resolver netDrive;
    Resolver torrent;
};

// The media library's road for online media. It decides what the player reads: the offline copy,
// a loopback address of the caching proxy, or the remote address itself.
class OnlineOpener {
public:
    struct Needs {
        SqliteMediaRefRepository& refs;
        TrackStore& tracks;
        MediaCache& cache;
        SourceHints& hints;
        VlHttpClient& http;
        LinkResolvers resolvers;
    };

    explicit OnlineOpener(Needs needs) : needs_(std::move(needs)) {}

    Task<Result<OpenedMedia>> open(OnlineRequest request);

    // Looks for the medium on its page again, unless there is an offline copy.
    Task<Result<OpenedMedia>> reopen(MediaRef ref);

private:
    struct Playlist {
        QString uri;
        HttpHeaders headers;
    };

    Task<std::optional<QString>> offlineCopyOf(QString id, QString address);
    Task<> stripAdsInAssembled(QString id, QString address);
    Task<> sweepAds(QString id, QString address);
    Task<> verifyAssembledAudio(QString id, QString address);
    Task<std::optional<Playlist>> playlistOf(QString address);
    Task<Result<ResolvedOnlineMedia>> resolveRecentOnlineUri(QString address);
    Task<Result<QString>> resolvePlayable(OnlineRequest request);
    QString withSourceHeaders(const QString& playable, const OnlineRequest& request) const;
    Task<OpenedMedia> record(OnlineRequest request, QString playerAddress);

    Needs needs_;
};

}  // namespace vl
