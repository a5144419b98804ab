/*
 * Lets the user pick files and works on them away from the calling thread. The pickers await the
 * injected path chooser, while searching, reopening and writing run on workers. Failures travel as
 * results, and a cancelled dialog as a success that holds nothing.
 */
#include "vl_platform/local_file_system_access.h"

#include "vl_async/worker.h"
#include "vl_core/time.h"
#include "vl_platform/charset_decoding.h"
#include "vl_platform/files.h"
#include "vl_platform/folders.h"

#include <QDir>
#include <QFileInfo>

namespace vl {
namespace {

QStringList subtitleExtensions()
{
    return {"srt", "vtt", "ass", "ssa"};
}

QStringList sidecarsOf(const QFileInfo& media)
{
    // Only the last suffix is dropped: "a.b.mkv" gives the stem "a.b.", which matches "a.b.srt"
    // but not "a.b.en.srt", where "en.srt" is left over.
    const QString stem = media.completeBaseName() + '.';
    const QDir folder = media.dir();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed);
    QStringList found;
    // The extension is the outer loop, so the result follows the order of that list and not the
    // order of names in the folder.
    for (const QString& extension : subtitleExtensions()) {
        for (const QString& name : names) {
            if (name.startsWith(stem) && name.mid(stem.size()).toLower() == extension)
                found.append(folder.filePath(name));
        }
    }
    return found;
}

Result<> overwrite(const QString& text, const QString& path)
{
    if (!QFileInfo(path).isFile())
        return Err(StorageFailure("原字幕文件已不存在"));
    // The file is read again just for its encoding and line endings; its old text is dropped in
    // favour of the new.
    const auto bytes = SubtitleTextReader::read(path).and_then(
        [&](const SubtitleText& source) { return encodeLikeSource(source, text); });
    if (!bytes)
        return Err(bytes.error());
    const QString suffix =
        QString(".vlp-edit-%1.tmp").arg(currentTime().time_since_epoch().count());
    const auto written =
        writeFileAtomically(path, *bytes, {.temporarySuffix = suffix, .durable = true});
    // The failure gets a message about subtitles but keeps the system's reason as its cause.
    if (!written)
        return Err(StorageFailure("写入字幕文件失败", written.error().cause));
    return Ok();
}

}  // namespace

Task<Result<std::optional<PickedFile>>> LocalFileSystemAccess::pickMediaFile() const
{
    // A .torrent names a film that its peers have, and opens as one.
    return pickFile({"mp4", "mkv", "mov", "m4v", "webm", "avi", "mp3", "m4a", "aac", "wav", "flac",
                     "ogg", "torrent"},
                    "打开本地文件");
}

Task<Result<std::optional<PickedFile>>> LocalFileSystemAccess::pickSubtitleFile() const
{
    return pickFile(subtitleExtensions(), "选择字幕文件");
}

Task<Result<std::optional<QString>>>
LocalFileSystemAccess::pickSaveLocation(std::optional<QString> suggestedName) const
{
    // This only asks for a path; nothing is written or created here.
    return pathChooser_({.mode = PathSelectionMode::Save,
                         .extensions = {"mp4", "mkv", "mov", "m4v", "webm"},
                         .suggestedName = std::move(suggestedName),
                         .label = "视频"});
}

// The parameters are taken by value because the coroutine still needs them after it has waited for
// the dialog, when a caller's temporaries may be gone.
Task<Result<std::optional<QString>>>
LocalFileSystemAccess::saveBytesFile(QByteArray bytes, QStringList extensions, QString label,
                                     QString suggestedName) const
{
    const auto chosen = co_await pathChooser_({.mode = PathSelectionMode::Save,
                                               .extensions = extensions,
                                               .suggestedName = suggestedName,
                                               .label = label});
    // One exit serves both cases: a failed dialog passes on its error, and a cancelled one its
    // empty success.
    if (!chosen || !*chosen)
        co_return chosen;
    const auto written = co_await runOnWorker(
        [bytes, path = **chosen] { return writeFileAtomically(path, bytes, {.durable = true}); });
    if (!written)
        co_return Err(StorageFailure("保存文件失败", written.error().cause));
    co_return chosen;
}

std::optional<PickedFile> LocalFileSystemAccess::pickedFromPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return PickedFile{.name = QFileInfo(path).fileName(), .path = path};
}

Future<QStringList> LocalFileSystemAccess::findSidecarSubtitles(const QString& mediaPath)
{
    // The capture copies the path, since the worker may run after the caller's string is gone.
    return runOnWorker([=] { return sidecarsOf(QFileInfo(mediaPath)); });
}

Future<Result<std::optional<QString>>> LocalFileSystemAccess::reopen(const QByteArray& bookmark)
{
    return runOnWorker([=]() -> Result<std::optional<QString>> {
        // Decoding invalid bytes would put replacement characters in the path, which would then
        // name some other file.
        if (!bookmark.isValidUtf8())
            return Err(StorageFailure("恢复文件访问失败", "the bookmark is not a path"));
        const QString path = QString::fromUtf8(bookmark);
        // A missing file, or a folder at that path, is a success with nothing in it; only a
        // malformed bookmark is a failure.
        return QFileInfo(path).isFile() ? std::optional(path) : std::nullopt;
    });
}

Future<Result<>> LocalFileSystemAccess::overwriteTextKeepingEncoding(const QString& text,
                                                                     const QString& path)
{
    return runOnWorker([=] { return overwrite(text, path); });
}

QString LocalFileSystemAccess::documentsDirectory()
{
    return documentsFolder();
}

Task<Result<std::optional<PickedFile>>> LocalFileSystemAccess::pickFile(QStringList extensions,
                                                                        QString label) const
{
    const auto chosen = co_await pathChooser_({.extensions = extensions, .label = label});
    if (!chosen)
        co_return Err(chosen.error());
    // A cancelled dialog becomes an empty path here, which pickedFromPath turns into nothing.
    co_return pickedFromPath(chosen->value_or(QString()));
}

}  // namespace vl
