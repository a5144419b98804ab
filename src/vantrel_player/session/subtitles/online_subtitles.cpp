/*
 * Finds online subtitles for the session's medium, attaches a chosen one, and names stored tracks
 * that have no name yet. Attaching and naming start in scope_ and answer futures, while a search
 * is handed back as the service's own task. Search results and stored tracks are matched through
 * the id that the service derives from the medium's id and the result.
 */
#include "vantrel_player/session/subtitles/online_subtitles.h"

#include "vantrel_player/session/session_core.h"
#include "vantrel_player/session/subtitles/subtitle_switcher.h"
#include "vl_core/log.h"
#include "vl_core/subtitle_track_naming.h"
#include "vl_core/text.h"
#include "vl_storage/subtitle_repository.h"

namespace vl {

OnlineSubtitles::OnlineSubtitles(const SessionCore& core, SubtitleSwitcher& switcher,
                                 OnlineSubtitleService& service,
                                 SqliteSubtitleRepository& subtitles)
    : core_(core), switcher_(switcher), service_(service), subtitles_(subtitles)
{}

Task<Result<RemoteSubtitles>> OnlineSubtitles::searchOnlineSubtitles(QString query)
{
    return service_.searchFor(core_.media(), std::move(query));
}

Future<Result<OpenedSubtitle>> OnlineSubtitles::attachOnlineSubtitle(RemoteSubtitle result)
{
    return scope_.start(attach(std::move(result)));
}

Task<Result<OpenedSubtitle>> OnlineSubtitles::attach(RemoteSubtitle result)
{
    // One future is awaited twice: the switcher waits for it to show the track, and then the
    // caller's answer is read from it, so a single download serves both.
    const auto download = scope_.start(service_.downloadAndAttach(core_.mediaId(), result));
    co_await switcher_.applyWhenLoaded(taskOf(download), "已加载在线字幕：" + result.fileName);
    co_return co_await download;
}

QString OnlineSubtitles::onlineTrackIdFor(const RemoteSubtitle& result) const
{
    return OnlineSubtitleService::trackIdFor(core_.mediaId(), result);
}

Future<int> OnlineSubtitles::backfillOnlineSubtitleNames(RemoteSubtitles results)
{
    return scope_.start(backfill(std::move(results)));
}

Task<int> OnlineSubtitles::backfill(RemoteSubtitles results)
{
    auto tracks =
        (co_await subtitles_.tracksFor(core_.mediaId())).value_or(std::vector<SubtitleTrack>());
    int named = 0;
    for (const RemoteSubtitle& result : results) {
        // A name set below lands in this local copy too, so a second result with the same track id
        // is skipped, even when the first save failed.
        const auto track = std::ranges::find(tracks, onlineTrackIdFor(result), &SubtitleTrack::id);
        if (track == tracks.end() || nonBlank(track->displayName))
            continue;
        track->displayName = subtitleTrackNameOf(result.fileName);
        if (!track->displayName)
            continue;
        if (const auto saved = co_await subtitles_.saveTrack(*track))
            ++named;
        else
            debugLog("[subtitle] 补充在线字幕名字失败 " + track->id + "："
                     + saved.error().toString());
    }
    co_return named;
}

}  // namespace vl
