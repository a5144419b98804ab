#pragma once

#include "vantrel_player/library/container_subtitles.h"
#include "vantrel_player/library/online_opener.h"
#include "vantrel_player/library/track_store.h"
#include "vl_platform/local_file_system_access.h"

namespace vl {

// Turns a file, a link or a recent entry into a medium that is ready to play, with the subtitle
// track that goes with it. It keeps nothing in memory: what it learns goes into the database.
class MediaLibrary {
public:
    MediaLibrary(SqliteLocalStorage& storage, VlHttpClient& http, StreamProxy& proxy,
                 LinkResolvers resolvers);

    // A subtitle that cannot be loaded never fails an opening: the notice tells of it.
    Future<Result<OpenedMedia>> openPicked(PickedFile file);

    // The same in two steps: `located` answers the file's medium, without a subtitle, as soon as
    // it is known, so that the player can load it while the subtitle is read; `opened` answers the
    // whole opening. A failure before the subtitle comes in both. The opening runs on `owner`:
    // cancelling that gives it up, and with it what is still to be read and stored of the
    // subtitle, so that a film left does not keep the next one waiting. A track that was being
    // stored then stays as it was.
    struct StagedOpening {
        Future<Result<OpenedMedia>> located;
        Future<Result<OpenedMedia>> opened;
    };
    StagedOpening openPickedInStages(PickedFile file, Scope& owner);

    Future<Result<OpenedMedia>> openOnline(OnlineRequest request);
    Future<Result<OpenedMedia>> openSample();
    // A local film's opening runs on `owner`, and is given up with it as `openPickedInStages` is.
    Future<Result<OpenedMedia>> openRecent(MediaRef ref, Scope& owner);

    TrackStore& tracks() { return tracks_; }
    MediaCache& cache() { return cache_; }
    SourceHints& hints() { return hints_; }
    ContainerSubtitles containerOf(const OpenedMedia& media);

    // Downloads and stores a subtitle rendition of the stream, or answers the stored one.
    Task<Result<OpenedSubtitle>> loadHlsSubtitle(QString mediaId, QString trackId,
                                                 HlsSubtitleInfo info);

    // Where frames, audio and container tracks of `media` are best read from.
    QString analysisPath(const OpenedMedia& media) const;

private:
    Task<Result<OpenedMedia>> withCurrentCues(Task<Result<OpenedMedia>> opening);
    Task<Result<OpenedMedia>> reopenFile(MediaRef ref, std::stop_token stop);
    Task<Result<OpenedMedia>> openFile(PickedFile file, QString messageWhenMissing,
                                       Promise<Result<OpenedMedia>> located = {},
                                       std::stop_token stop = {});
    Task<Result<OpenedMedia>> locateFile(PickedFile file, QString messageWhenMissing);
    Task<Result<OpenedMedia>> openBuiltInSample();
    Task<OpenedMedia> withLocalSubtitle(OpenedMedia media, std::stop_token stop);
    Task<OpenedMedia> withSidecar(OpenedMedia media, QString sidecarPath, std::stop_token stop);
    Task<OpenedMedia> withoutSidecar(OpenedMedia media);

    SqliteLocalStorage& storage_;
    TrackStore tracks_;
    MediaCache cache_;
    SourceHints hints_;
    OnlineOpener online_;
    Scope scope_;
};

}  // namespace vl
