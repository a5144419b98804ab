#pragma once

#include "vantrel_player/library/online_subtitle_service.h"

namespace vl {

class SessionCore;
class SqliteSubtitleRepository;
class SubtitleSwitcher;

// The online subtitle services, for the session's medium.
class OnlineSubtitles {
public:
    OnlineSubtitles(const SessionCore& core, SubtitleSwitcher& switcher,
                    OnlineSubtitleService& service, SqliteSubtitleRepository& subtitles);

    // For a blank `query` the medium's name is searched. Cancelling the task ends its requests.
    Task<Result<RemoteSubtitles>> searchOnlineSubtitles(QString query);

    // Downloads `result` and makes it the current track. A failure is shown too.
    Future<Result<OpenedSubtitle>> attachOnlineSubtitle(RemoteSubtitle result);

    QString onlineTrackIdFor(const RemoteSubtitle& result) const;

    // Names the stored tracks of `results` that have no name, and answers how many.
    Future<int> backfillOnlineSubtitleNames(RemoteSubtitles results);

private:
    Task<Result<OpenedSubtitle>> attach(RemoteSubtitle result);
    Task<int> backfill(RemoteSubtitles results);

    const SessionCore& core_;
    SubtitleSwitcher& switcher_;
    OnlineSubtitleService& service_;
    SqliteSubtitleRepository& subtitles_;
    Scope scope_;
};

}  // namespace vl
