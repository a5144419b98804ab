/*
 * Feeds the blocks of one Matroska track to a PgsDecoder and passes its frames on until the work
 * is cancelled.
 */
#include "vl_subtitle_core/pgs_subtitle.h"

#include "vl_subtitle_core/container/mkv_subtitle_extractor.h"

namespace vl {

Result<> PgsSubtitleExtractor::walk(ContainerByteSource& source, const CancelCheck& cancelled,
                                    std::optional<Duration> mediaDuration,
                                    const PgsFrameHandler& onFrame,
                                    const EmbeddedSubtitleInfo& info)
{
    PgsDecoder decoder([&](const PgsBitmapFrame& frame) {
        // One block can end a picture after the cancel request, so each frame is checked.
        if (!isCancelled(cancelled))
            onFrame(frame);
    });
    const auto decode = [&](const EmbeddedSubtitleBlock& block) {
        decoder.addBlock(block.timestamp, block.payload);
    };
    if (auto read = MkvSubtitleExtractor().readTrackBlocks(source, cancelled, decode, info); !read)
        return read;
    // Reached after a complete read; a failed one returns without handing out the picture still
    // shown.
    decoder.finish(mediaDuration);
    if (isCancelled(cancelled))
        return Err(CancelledFailure("PGS 字幕识别已取消"));
    return Ok();
}

}  // namespace vl
