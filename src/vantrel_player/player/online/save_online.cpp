/*
 * Finds one file or address that holds the whole medium, lets the learner choose a place,
 * transfers the medium there and offers to open the result. sourceOf refuses what cannot become a
 * single file, save asks for the place and runs transfer inside a progress dialog, and transfer
 * copies a local file or downloads an address. An empty answer from save can mean a refusal, which
 * has already been shown, or a learner who chose no place.
 */
#include "vantrel_player/player/online/save_online.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/player/online/download_dialog.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_async/worker.h"
#include "vl_core/url.h"
#include "vl_design/kit.h"
#include "vl_platform/files.h"

namespace vl {
namespace {

// The address or the path of the one file that holds the whole medium.
Result<QString> sourceOf(const OpenedMedia& media, const MediaCache& cache)
{
    if (media.externalAudioUri)
        return Err(ParseFailure("这个视频的画面和声音是分开的两条流，没法存成一个文件。"));
    // Asked before the manifest test: a stream in segments that the cache has assembled is saved
    // from that copy, and only one without it is refused below.
    if (const auto copy = cache.playableAssembledPathOfRef(media.ref.id))
        return *copy;
    if (isSegmentedManifest(media.playableUri))
        return Err(ParseFailure("这是分片的流媒体，只有带声音的整片缓存好以后才能保存到本地。"));
    return media.playableUri;
}

// Slashes would read as folders, so "A/B" becomes "A B". An ending that is not a video's counts as
// part of the name: "Talk 2.0" still gets the source's extension, or mp4 when the source has no
// video extension either.
QString suggestedName(QString name, const QString& source)
{
    name.replace('/', ' ').replace('\\', ' ');
    const QString extension = extensionOf(pathOf(source).section('/', -1));
    if (!isVideoExtension(extensionOf(name)))
        name += '.' + (isVideoExtension(extension) ? extension : "mp4");
    return name;
}

Task<Result<QString>> copyFile(QString from, QString to, MediaDownloader::Progress onProgress)
{
    struct Copy {
        QFile source;
        AtomicFile target;
    };
    // The steps and the commit hold their own shares, so both files outlive this coroutine should
    // it go while the worker is still busy.
    const std::shared_ptr<Copy> copy(new Copy{QFile(from), AtomicFile(to)});
    const auto step = [copy] { return copy->target.write(copy->source.read(16 * kMiB)); };
    QFile& source = copy->source;
    // A failed open sets error(), which skips the loop and is reported below.
    source.open(QIODevice::ReadOnly);
    // Steps of 16 MiB are awaited one by one, so pos() is read while the worker rests: a file of
    // 40 MiB reports 16, 32 and 40.
    while (source.error() == QFile::NoError && !source.atEnd() && co_await runOnWorker(step))
        onProgress(source.pos(), source.size());
    if (source.error() != QFile::NoError)
        co_return Err(StorageFailure("读不了缓存里的影片", source.errorString()));
    const auto commit = [copy] { return copy->target.commit(); };
    co_return (co_await runOnWorker(commit)).map([&] { return to; });
}

// An address need not say that it is a playlist's.
Task<bool> holdsPlaylist(VlHttpClient* client, QString source)
{
    constexpr std::int64_t kHeadBytes = 512;
    const auto readHead = [source] {
        QFile file(source);
        return file.open(QIODevice::ReadOnly) ? file.read(kHeadBytes) : QByteArray();
    };
    QByteArray head;
    if (isLocalMediaUri(source))
        head = co_await runOnWorker(readHead);
    else
        head = (co_await client->getBytes(source, kHeadBytes)).value_or(QByteArray());
    // The marker is looked for anywhere in the head, because an XML declaration may come before
    // <MPD. A failed read leaves the head empty and answers false, so it falls to the transfer
    // that follows to report the trouble.
    co_return head.contains("#EXTM3U") || head.contains("<MPD");
}

Task<Result<QString>> transfer(AppServices* services, QString from, QString to,
                               MediaDownloader::Progress onProgress)
{
    if (co_await holdsPlaylist(&services->webClient, from))
        co_return Err(ParseFailure("这个地址是一份播放清单，不是视频文件，没法保存到本地。"));
    if (isLocalMediaUri(from))
        co_return co_await copyFile(from, to, onProgress);
    co_return co_await services->downloader.download(from, to, {}, onProgress);
}

Task<std::optional<QString>> save(AppServices* services, QWidget* page, OpenedMedia media)
{
    const auto refuse = [page](const Failure& failure) {
        showSnack(page, failure.message, SnackKind::Error);
        return std::nullopt;
    };
    const auto source = sourceOf(media, services->mediaLibrary->cache());
    if (!source)
        co_return refuse(source.error());
    const auto chosen = co_await services->fileAccess.pickSaveLocation(
        suggestedName(media.ref.displayName, *source));
    if (!chosen)
        co_return refuse(chosen.error());
    // Neither a failure nor a place: the learner backed out, so nothing is shown.
    if (!*chosen)
        co_return std::nullopt;

    auto* dialog = new DownloadDialog([services, from = *source, to = **chosen](auto onProgress) {
        return transfer(services, from, to, onProgress);
    });
    co_return co_await dialog->ask(page);
}

}  // namespace

Task<std::optional<OpenedMedia>> saveToLocal(PlayerSessionController* session, QWidget* page)
{
    AppServices& services = session->services();
    const Question offer{.title = "已保存到本地",
                         .text = "打开本地这份之后，内嵌字幕提取、OCR 识别画面字幕、"
                                 "进度条缩略图就都能用了。要现在打开吗？",
                         .yes = "打开本地这份",
                         .no = "先不用"};
    const auto path = co_await save(&services, page, session->media());
    const auto file = LocalFileSystemAccess::pickedFromPath(path.value_or(QString()));
    if (!file || !co_await confirm(page, offer))
        co_return std::nullopt;
    auto copy = co_await services.mediaLibrary->openPicked(*file);
    if (!copy)
        session->showError(copy.error().message);
    co_return valueOrNull(std::move(copy));
}

}  // namespace vl
