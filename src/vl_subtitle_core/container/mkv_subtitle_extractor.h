#pragma once

#include "vl_subtitle_core/container/mkv_file.h"
#include "vl_subtitle_core/embedded_subtitle.h"

namespace vl {

// Matroska and WebM. A cue lasts as long as its block says, or else until the next one.
class MkvSubtitleExtractor final : public EmbeddedSubtitleExtractor {
public:
    Result<std::vector<EmbeddedSubtitleInfo>>
    listSubtitleTracks(ContainerByteSource& source) const override;

    Result<std::optional<ExtractedEmbeddedSubtitle>> extract(ContainerByteSource& source,
                                                             int number,
                                                             const CancelCheck& cancelled,
                                                             const QString& trackId) const override;

    // Hands the blocks of any track to `onBlock`, one at a time and in file order. The track is
    // found by the number of `info`, and by its codec unless that is empty.
    Result<> readTrackBlocks(ContainerByteSource& source, const CancelCheck& cancelled,
                             const MkvFile::BlockHandler& onBlock,
                             const EmbeddedSubtitleInfo& info) const;
};

}  // namespace vl
