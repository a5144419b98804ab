#pragma once

#include "vantrel_player/library/opened_media.h"
#include "vl_async/task.h"
#include "vl_subtitle_core/embedded_subtitle.h"

namespace vl {

class TrackStore;

// The subtitle tracks inside one medium's MKV or MP4 file. A cheap value that must outlive its
// tasks; cancelling one stops its reading.
class ContainerSubtitles {
public:
    ContainerSubtitles(TrackStore& store, QString mediaId, QString path)
        : store_(store), mediaId_(std::move(mediaId)), path_(std::move(path))
    {}

    // Whether the file is a local one of a kind that can be read.
    bool isSupported() const;

    // In container order; empty for a file that is not supported.
    Task<Result<std::vector<EmbeddedSubtitleInfo>>> listTextTracks() const;
    Task<Result<std::vector<EmbeddedSubtitleInfo>>> listBitmapTracks() const;

    // Extracts and stores a text track, or answers the stored one. A track that an older reader
    // extracted is extracted again, unless the learner has edited it; should that fail, the
    // stored cues are answered.
    Task<Result<OpenedSubtitle>> loadEmbeddedSubtitle(EmbeddedSubtitleInfo info) const;

    // A stored track of this container as `loadEmbeddedSubtitle` would answer it; any other as it
    // is.
    Task<OpenedSubtitle> current(OpenedSubtitle stored) const;

    // The default text track, else the first; nothing when there is none.
    Task<Result<std::optional<OpenedSubtitle>>> autoLoadEmbeddedSubtitle() const;

    // Why that found nothing, for the learner.
    Task<std::optional<QString>> explainMissingEmbeddedSubtitle() const;

private:
    using Filter = bool (*)(const EmbeddedSubtitleInfo&);

    Task<Result<std::vector<EmbeddedSubtitleInfo>>> listTracks(Filter wanted) const;
    Task<Result<OpenedSubtitle>> extract(EmbeddedSubtitleInfo info) const;

    TrackStore& store_;
    QString mediaId_;
    QString path_;
};

}  // namespace vl
