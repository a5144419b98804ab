/*
 * Looks for ffmpeg on a worker thread, since it touches the disk, and shares the one result among
 * all callers of a locator.
 */
#include "vl_media/ffmpeg/ffmpeg_locator.h"

#include "vl_async/worker.h"
#include "vl_core/log.h"
#include "vl_platform/folders.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace vl {
namespace {

std::optional<QString> search(const QString& wish, const QString& ownFolder)
{
    const auto programIn = [](const QStringList& folders) {
        return QStandardPaths::findExecutable("ffmpeg", folders);
    };
    QStringList candidates;
    // The wish may be a file or a folder, so it is tried as both; the reading that does not fit
    // fails the check below.
    if (!wish.isEmpty())
        candidates << wish << programIn({wish});
    candidates << programIn({ownFolder}) << programIn({});  // no folders: the PATH
    for (const QString& candidate : candidates) {
        // A search that found nothing adds an empty string, which is no file and is passed over.
        if (const QFileInfo file(candidate); file.isFile())
            return file.absoluteFilePath();
    }
    debugLog("[thumbnails] 未找到 ffmpeg（可用 VL_FFMPEG_PATH 指定），悬停预览继续使用精确帧");
    return std::nullopt;
}

}  // namespace

Future<std::optional<QString>> FfmpegLocator::locate()
{
    // The future itself is kept, so a call during the search joins it, and a search that found
    // nothing is not repeated either.
    if (!search_) {
        search_ = runOnWorker([wish = qEnvironmentVariable("VL_FFMPEG_PATH").trimmed(),
                               ownFolder = programFolder()] { return search(wish, ownFolder); });
    }
    return *search_;
}

}  // namespace vl
