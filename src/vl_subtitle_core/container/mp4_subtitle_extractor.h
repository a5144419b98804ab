#pragma once

#include "vl_subtitle_core/embedded_subtitle.h"

namespace vl {

// The text tracks of MP4 and QuickTime files, the enabled ones first. A text track that another
// track names as its chapters ("tref" "chap") holds titles of chapters and is not listed.
class Mp4SubtitleExtractor final : public EmbeddedSubtitleExtractor {
public:
    Result<std::vector<EmbeddedSubtitleInfo>>
    listSubtitleTracks(ContainerByteSource& source) const override;

    Result<std::optional<ExtractedEmbeddedSubtitle>> extract(ContainerByteSource& source,
                                                             int number,
                                                             const CancelCheck& cancelled,
                                                             const QString& trackId) const override;
};

}  // namespace vl
