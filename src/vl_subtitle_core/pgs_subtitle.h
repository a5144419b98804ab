#pragma once

#include "vl_subtitle_core/embedded_subtitle.h"
#include "vl_subtitle_core/pgs/pgs_decoder.h"

namespace vl {

// The pictures of a Blu-ray subtitle track in a Matroska file.
class PgsSubtitleExtractor {
public:
    // Hands each frame to `onFrame`, in time order, and reads on when that returns. It blocks, so
    // it belongs on a worker. `mediaDuration` caps the end of the last frame.
    static Result<> walk(ContainerByteSource& source, const CancelCheck& cancelled,
                         std::optional<Duration> mediaDuration, const PgsFrameHandler& onFrame,
                         const EmbeddedSubtitleInfo& info);
};

}  // namespace vl
