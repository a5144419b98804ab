/*
 * Takes a single frame by resolving its time to an HLS segment, downloading that and running
 * ffmpeg on the small local file. Sources that do not resolve, and segments that cannot be
 * downloaded, are read by ffmpeg directly. Disposal can happen while a task is suspended, so the
 * flag is checked again after waits, and a frame that arrives too late is dropped.
 */
#include "vl_media/frames/exact_frames.h"

#include "vl_async/worker.h"
#include "vl_media/frames/hls_download.h"
#include "vl_platform/files.h"
#include "vl_platform/folders.h"

#include <QTemporaryDir>

namespace vl {
namespace {

Task<std::optional<QByteArray>> downloadPiece(HlsDownload download, std::optional<ByteRange> range)
{
    return range ? downloadRange(std::move(download), *range)
                 : downloadSegment(std::move(download));
}

// A segment of fragmented MP4 plays as one file after its initialisation section.
Task<std::optional<QByteArray>> downloadPlayable(ResolvedHlsFrame frame, HttpHeaders headers,
                                                 Duration timeout)
{
    auto segment = co_await downloadPiece({frame.segmentAddress, headers, timeout}, frame.range);
    if (!segment || !frame.init)
        co_return segment;
    // Fetched only once the segment has arrived. If it fails, the segment is withheld too, as it
    // cannot be decoded alone, and the caller sees a failed download.
    const auto init =
        co_await downloadPiece({frame.init->address, headers, timeout}, frame.init->range);
    co_return init ? std::optional(*init + *segment) : std::nullopt;
}

// Nothing outside when the segment could not be downloaded; inside, the frame or nothing.
Task<std::optional<std::optional<QByteArray>>>
frameOfSegment(FfmpegThumbnailExtractor ffmpeg, ResolvedHlsFrame frame, FrameRequest request)
{
    const auto segment = co_await downloadPlayable(frame, request.headers, request.timeout);
    if (!segment)
        co_return std::nullopt;
    // The folder and its file are deleted when this coroutine ends, so the extraction below must
    // be awaited here and not handed back as a task.
    const QTemporaryDir folder(privateTemporaryFolder() + "/vl-hls-seg-XXXXXX");
    const QString path = folder.filePath(frame.init ? "segment.mp4" : "segment.ts");
    // A failed write answers "no frame" rather than "not downloaded", so `extract` does not turn
    // to reading the stream.
    if (!folder.isValid()
        || !co_await runOnWorker([=] { return writeFileAtomically(path, *segment); }))
        co_return std::optional<QByteArray>();
    // The offset counts from the segment's own start. Decoding from there costs little, as a
    // segment is short.
    co_return co_await ffmpeg.extractFrame(
        {.source = path, .at = frame.offset, .timeout = request.timeout, .seekAfterInput = true});
}

}  // namespace

Task<std::optional<FfmpegThumbnailExtractor>> ExactFrames::extractor()
{
    const std::optional<QString> executable = co_await locator_.locate();
    if (!executable || disposed_)
        co_return std::nullopt;
    co_return FfmpegThumbnailExtractor(*executable);
}

Task<std::optional<QByteArray>> ExactFrames::extract(FrameRequest request)
{
    const auto ffmpeg = co_await extractor();
    if (!ffmpeg || request.at < 0s)
        co_return std::nullopt;
    if (const auto frame = co_await hls_.resolve(request.source, request.at, request.headers)) {
        if (auto jpeg = co_await frameOfSegment(*ffmpeg, *frame, request)) {
            // A point after a segment's last picture is shown by the next segment's first, as
            // ffmpeg shows it in a whole file.
            if (!*jpeg && frame->offset > 0s && !disposed_) {
                // The start of the following segment: for 25.9 s in a segment that starts at 20 s
                // and lasts 6 s, the offset is 5.9 s and this gives 26 s. If that one brings no
                // picture either, the answer stays empty.
                const Duration next = request.at - frame->offset + frame->length;
                if (const auto after = co_await hls_.resolve(request.source, next, request.headers))
                    jpeg = (co_await frameOfSegment(*ffmpeg, *after, request)).value_or(*jpeg);
            }
            co_return disposed_ ? std::nullopt : *jpeg;
        }
    }
    // Reached only when no segment was resolved or its download failed; a downloaded segment
    // without a picture has already been answered above.
    co_return disposed_ ? std::nullopt : co_await ffmpeg->extractFrame(request);
}

}  // namespace vl
