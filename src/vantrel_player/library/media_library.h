#pragma once

#include "vantrel_player/library/container_subtitles.h"
#include "vantrel_player/library/stream_cache.h"
#include "vantrel_player/library/track_store.h"
#include "vl_platform/local_file_system_access.h"

namespace vl {

// Turns a file or a recent entry into a medium that is ready to play, with the subtitle track that
// goes with it. It keeps nothing in memory: what it learns goes into the database.
class MediaLibrary {
public:
    MediaLibrary(SqliteLocalStorage& storage, VlHttpClient& http, StreamProxy& proxy);

    // A subtitle that cannot be loaded never fails an opening: the notice tells of it.
    Future<Result<OpenedMedia>> openPicked(PickedFile file);
    Future<Result<OpenedMedia>> openRecent(MediaRef ref);

    TrackStore& tracks() { return tracks_; }
    StreamCache& cache() { return cache_; }
    ContainerSubtitles containerOf(const OpenedMedia& media);

    // Where frames, audio and container tracks of `media` are best read from.
    QString analysisPath(const OpenedMedia& media) const;

private:
    Task<Result<OpenedMedia>> reopenFile(MediaRef ref);
    Task<Result<OpenedMedia>> openFile(PickedFile file, QString messageWhenMissing);
    Task<OpenedMedia> withLocalSubtitle(OpenedMedia media);
    Task<OpenedMedia> withSidecar(OpenedMedia media, QString sidecarPath);
    Task<OpenedMedia> withoutSidecar(OpenedMedia media);

    SqliteLocalStorage& storage_;
    TrackStore tracks_;
    StreamCache cache_;
    Scope scope_;
};

}  // namespace vl
