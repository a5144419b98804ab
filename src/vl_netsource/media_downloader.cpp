#include "vl_netsource/media_downloader.h"

#include "vl_async/worker.h"
#include "vl_core/url.h"
#include "vl_platform/files.h"

#include <QDir>

namespace vl {

Task<Result<QString>> MediaDownloader::download(QString uri, QString destination,
                                                CancelCheck isCancelled, Progress onProgress)
{
    const QString part = destination + ".part";
    std::int64_t offset = co_await runOnWorker([part] {
        QDir().mkpath(QFileInfo(part).path());
        return QFileInfo(part).size();
    });
    if (offset > 0) {
        const auto head = co_await client_.head(uri);
        if (!head || !head->acceptsRanges() || offset >= head->contentLength().value_or(0))
            offset = 0;
    }
    const auto received = co_await client_.downloadTo(
        uri, part, {.resumeOffset = offset, .isCancelled = isCancelled, .onProgress = onProgress});
    if (!received)
        co_return Err(received.error());
    const auto renamed = co_await runOnWorker([=] { return renameOver(part, destination); });
    co_return renamed.map([&] { return destination; });
}

bool looksDrmProtected(const QString& uri)
{
    static const QStringList kSchemes{"cbcs",     "cenc",      "widevine",
                                      "fairplay", "playready", "sample-aes"};
    static const QStringList kDenials{"", "0", "no", "false", "none"};
    return std::ranges::any_of(queryItemsOf(uri), [](const auto& item) {
        const QString key = item.first.toLower();
        const QString value = item.second.trimmed().toLower();
        if (kSchemes.contains(value))
            return true;
        if (key.contains("drm"))
            return !kDenials.contains(value);
        return (key.contains("keyformat") || key.contains("encrypt"))
               && std::ranges::any_of(kSchemes, [&](auto& name) { return value.contains(name); });
    });
}

}  // namespace vl
