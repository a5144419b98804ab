#include "vl_media/frames/exact_frames.h"

#include "vl_async/worker.h"
#include "vl_media/frames/hls_download.h"
#include "vl_platform/files.h"
#include "vl_platform/folders.h"

#include <QTemporaryDir>

namespace vl {
namespace {

Task<std::optional<QByteArray>> frameOfSegment(FfmpegThumbnailExtractor ffmpeg, QByteArray segment,
                                               Duration offset, Duration timeout)
{
    const QTemporaryDir folder(privateTemporaryFolder() + "/vl-hls-seg-XXXXXX");
    const QString path = folder.filePath("segment.ts");
    if (!folder.isValid()
        || !co_await runOnWorker([=] { return writeFileAtomically(path, segment); }))
        co_return std::nullopt;
    co_return co_await ffmpeg.extractFrame(
        {.source = path, .at = offset, .timeout = timeout, .seekAfterInput = true});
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
        const HlsDownload download{frame->segmentAddress, request.headers, request.timeout};
        const auto segment = frame->range ? co_await downloadRange(download, *frame->range)
                                          : co_await downloadSegment(download);
        if (segment && !disposed_)
            co_return co_await frameOfSegment(*ffmpeg, *segment, frame->offset, request.timeout);
    }
    co_return disposed_ ? std::nullopt : co_await ffmpeg->extractFrame(request);
}

}  // namespace vl
