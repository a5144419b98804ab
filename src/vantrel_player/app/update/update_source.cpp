#include "vantrel_player/app/update/update_source.h"

#include "vl_async/worker.h"
#include "vl_core/time.h"
#include "vl_http/http_client.h"
#include "vl_platform/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace vl {
namespace {

constexpr std::int64_t kMaxManifestBytes = kMiB;
constexpr std::int64_t kMaxInstallerBytes = kGiB;  // for an artifact that names no size

std::int64_t maxBytesOf(const UpdateArtifact& artifact)
{
    return artifact.bytes > 0 ? artifact.bytes : kMaxInstallerBytes;
}

// Whether the file has this SHA-256 digest. One that has not is deleted.
bool keepIfDigestIs(const QString& digest, const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (file.open(QIODevice::ReadOnly) && hash.addData(&file) && hash.result().toHex() == digest)
        return true;
    file.remove();
    return false;
}

// With the time as a parameter, so that no cache answers.
QString uncached(const QString& address)
{
    const QString base = address.section('#', 0, 0);
    return base + (base.contains('?') ? "&t=" : "?t=")
           + QString::number(wholeMilliseconds(currentTime().time_since_epoch()));
}

}  // namespace

Task<Result<UpdateManifest>> UpdateSource::fetchManifest() const
{
    if (manifestUri_.isEmpty())
        co_return Err(UpdateFailure("没有设置更新源"));
    const auto response = co_await http_.fetch(uncached(manifestUri_), {}, kMaxManifestBytes);
    if (!response)
        co_return Err(response.error());
    if (!response->isSuccess())
        co_return Err(
            UpdateFailure("检查更新失败：对方返回 HTTP " + QString::number(response->status)));
    co_return parseUpdateManifest(response->text().toUtf8());
}

Task<Result<>> UpdateSource::downloadArtifact(UpdateArtifact artifact, QString target) const
{
    const bool downloadedBefore = co_await runOnWorker([artifact, target] {
        QDir().mkpath(QFileInfo(target).path());
        return keepIfDigestIs(artifact.sha256, target);
    });
    if (downloadedBefore)
        co_return Ok();

    const QString partial = target + ".part";
    const std::int64_t offset = co_await resumeOffset(artifact.url, partial);
    if (const auto size = co_await http_.downloadTo(
            artifact.url, partial, {.resumeOffset = offset, .maxBytes = maxBytesOf(artifact)});
        !size)
        co_return Err(size.error());
    co_return co_await runOnWorker([artifact, partial, target]() -> Result<> {
        if (!keepIfDigestIs(artifact.sha256, partial))
            return Err(UpdateFailure("安装包校验不通过，已删除损坏文件，请重试"));
        return renameOver(partial, target);
    });
}

Task<std::int64_t> UpdateSource::resumeOffset(QString url, QString partial) const
{
    const std::int64_t length =
        co_await runOnWorker([partial] { return QFileInfo(partial).size(); });
    if (length == 0)
        co_return 0;
    const auto head = co_await http_.head(url);
    co_return head && head->acceptsRanges() && length < head->contentLength() ? length : 0;
}

}  // namespace vl
