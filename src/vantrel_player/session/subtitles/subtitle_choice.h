#pragma once

#include "vantrel_player/library/edit_marks.h"
#include "vl_core/entities/subtitle_track.h"
#include "vl_netsource/hls/hls_subtitles.h"
#include "vl_subtitle_core/embedded_subtitle.h"

namespace vl {

enum class SubtitleTab { Embedded, Sidecar, Online };

SubtitleTab tabOf(SubtitleTrackKind kind);

// "外挂字幕 · 英语"
QString describeTrack(const SubtitleTrack& track);

// One subtitle that the medium can show.
struct SubtitleChoice {
    QString trackId;  // under which it is stored, or will be
    QString label;
    QString detail;
    bool isCurrent = false;
    bool isEdited = false;
    std::optional<SubtitleTrack> storedTrack;  // alone, or what a source below gave earlier
    std::optional<EmbeddedSubtitleInfo> containerTrack;
    std::optional<EmbeddedSubtitleInfo> bitmapTrack;  // has to be recognised first
    std::optional<HlsSubtitleInfo> streamRendition;

    bool isStored() const { return storedTrack.has_value(); }
    SubtitleTab tab() const;
};

// Where a medium's subtitles can come from.
struct SubtitleSources {
    QString mediaId;
    std::optional<QString> currentTrackId;
    SubtitleEdits edits;
    std::vector<SubtitleTrack> stored;
    std::vector<EmbeddedSubtitleInfo> textTracks;
    std::vector<EmbeddedSubtitleInfo> bitmapTracks;
    std::optional<int> recognizingTrack;  // the number of one of those
    std::vector<HlsSubtitleInfo> renditions;
};

// The medium's own tracks, then the stored ones that are not among them.
std::vector<SubtitleChoice> subtitleChoicesOf(SubtitleSources sources);

}  // namespace vl
