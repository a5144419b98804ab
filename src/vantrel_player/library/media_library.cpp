/*
 * Opens a picked file, an online request, a recent entry or the built-in sample, each as a traced
 * task on a scope. A local file is first located, which gives it an id and a stored reference, and
 * then given a subtitle: the remembered one, else one from a sidecar file, else a stored one.
 * Local and online openings end in a step that brings the cues of a stored container track up to
 * date; the sample goes without it.
 */
#include "vantrel_player/library/media_library.h"

#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/library/ids.h"
#include "vl_core/log.h"
#include "vl_netsource/netdrive/net_drive_provider.h"
#include "vl_platform/folders.h"
#include "vl_storage/sqlite_local_storage.h"
#include "vl_subtitle_core/subtitle_parser.h"
#include "vl_torrent/torrent_stream_server.h"

#include <QFileInfo>

namespace vl {
namespace {

constexpr auto kSampleId = "builtin_sample";

Future<bool> isFile(const QString& path)
{
    return runOnWorker([path] { return QFileInfo(path).isFile(); });
}

Task<Result<OpenedMedia>> traced(const char* source, Task<Result<OpenedMedia>> opening)
{
    return traceStage("media_open", std::move(opening), {{"media.source", source}});
}

// Whatever throws on the road of a local file (the file system, the fingerprint, the store), the
// opening fails as the learner is told.
template <class T>
Task<Result<OpenedMedia>> failingOnThrow(Task<T> road)
{
    try {
        co_return co_await std::move(road);
    } catch (const Abandoned&) {
        throw;  // a wait given up ends the flow
    } catch (const std::exception& error) {
        co_return Err(ParseFailure("打开媒体失败", error.what()));
    }
}

// The sample still plays with its subtitle when the database cannot keep it.
Result<OpenedSubtitle> unstoredSample(const TrackOrigin& origin, const SubtitleText& text,
                                      const Failure& storing)
{
    debugLog("[subtitle] 内置示例字幕没能存入本地库：" + storing.toString());
    return SubtitleParser::forSource(text.text)
        .parse(text.text, origin.trackId)
        .map([&](SubtitleParseReport report) {
            // The track gets the id that storing would have given it, but it exists in memory
            // alone.
            const SubtitleTrack track{
                .id = origin.trackId, .mediaRefId = origin.mediaId, .sourceUri = origin.source};
            return OpenedSubtitle{track, std::move(report.cues),
                                  skippedBlocksNotice(report.skipped)};
        });
}

}  // namespace

// Members are built in the order of their declaration, so `tracks_`, `cache_` and `hints_` must
// stay declared before `online_`, which is handed all three. `scope_` is declared last and so
// destroyed first, while the members that its tasks use still exist.
MediaLibrary::MediaLibrary(SqliteLocalStorage& storage, VlHttpClient& http, StreamProxy& proxy,
                           LinkResolvers resolvers)
    : storage_(storage),
      tracks_(storage, http),
      cache_(proxy, storage.mediaRefs()),
      hints_(storage.mediaRefs()),
      online_({storage.mediaRefs(), tracks_, cache_, hints_, http, std::move(resolvers)})
{}

Future<Result<OpenedMedia>> MediaLibrary::openPicked(PickedFile file)
{
    return openPickedInStages(std::move(file), scope_).opened;
}

MediaLibrary::StagedOpening MediaLibrary::openPickedInStages(PickedFile file, Scope& owner)
{
    // The promise goes into the opening and its future to the caller. `openFile` resolves it
    // halfway, when the file is known or has failed.
    const Promise<Result<OpenedMedia>> located;
    // `failingOnThrow` stands outside `withCurrentCues`, so that a throw while the cues are
    // renewed becomes a failed result too, and tracing sees that result instead of an exception.
    auto opened = owner.start(
        traced("file", failingOnThrow(withCurrentCues(openFile(std::move(file), "文件已不存在",
                                                               located, owner.stopToken())))));
    return {.located = located.future(), .opened = std::move(opened)};
}

Future<Result<OpenedMedia>> MediaLibrary::openOnline(OnlineRequest request)
{
    return scope_.start(traced("online", withCurrentCues(online_.open(std::move(request)))));
}

Future<Result<OpenedMedia>> MediaLibrary::openSample()
{
    return scope_.start(traced("sample", openBuiltInSample()));
}

Future<Result<OpenedMedia>> MediaLibrary::openRecent(MediaRef ref, Scope& owner)
{
    // The sample is told apart by its id first, because its last known path is an asset address
    // that would not be found as a file. It and the online entries run on the library's own scope,
    // so cancelling `owner` does not reach them.
    if (ref.id == kSampleId)
        return openSample();
    // A file on a net drive is known by its last path, which parses as a drive reference; it takes
    // the online road even when the entry itself does not count as online.
    if (ref.isOnline() || NetDriveFileRef::parse(ref.lastKnownPath.value_or(QString())))
        return scope_.start(traced("online", withCurrentCues(online_.reopen(std::move(ref)))));
    return owner.start(traced(
        "file", failingOnThrow(withCurrentCues(reopenFile(std::move(ref), owner.stopToken())))));
}

// Films opened before a mend of the container readers show their stored track as read today.
Task<Result<OpenedMedia>> MediaLibrary::withCurrentCues(Task<Result<OpenedMedia>> opening)
{
    auto media = co_await std::move(opening);
    // A failed opening, or a medium without a track, has nothing to renew and passes through
    // unchanged.
    if (!media || !media->track)
        co_return media;
    // The container value is a temporary that lives until this whole statement ends, and so
    // outlives the task awaited in it. Splitting the statement would break that. The cues are
    // moved out here, so `media` is without them until they are put back below; its notice stays
    // as the opening set it.
    OpenedSubtitle current = co_await containerOf(*media).current(
        {.track = *media->track, .cues = std::move(media->cues)});
    media->track = std::move(current.track);
    media->cues = std::move(current.cues);
    co_return media;
}

ContainerSubtitles MediaLibrary::containerOf(const OpenedMedia& media)
{
    return {tracks_, media.ref.id, analysisPath(media)};
}

QString MediaLibrary::analysisPath(const OpenedMedia& media) const
{
    // Asked anew with each call, since the answer can change from an address to a local file once
    // the cache has assembled the title.
    return cache_.assembledPathFor(media).value_or(backgroundReadingAddress(media.playableUri));
}

Task<Result<OpenedSubtitle>> MediaLibrary::loadHlsSubtitle(QString mediaId, QString trackId,
                                                           HlsSubtitleInfo info)
{
    // A stored rendition is answered without asking the proxy. A downloaded one is stored under
    // the same track id, which is what lets a later call find it here.
    if (auto stored = co_await tracks_.cachedSubtitle(mediaId, trackId))
        co_return std::move(*stored);
    const auto text = co_await cache_.proxy().subtitleTextOf(mediaId, info.index);
    if (!text)
        co_return Err(text.error());
    const TrackOrigin origin{.mediaId = mediaId,
                             .trackId = trackId,
                             .kind = SubtitleTrackKind::Embedded,
                             .source = info.uri,
                             .language = info.language,
                             .displayName = info.name};
    const SubtitleText subtitle{.text = *text, .encoding = "utf-8"};
    co_return co_await tracks_.storeText(origin, subtitle);
}

Task<Result<OpenedMedia>> MediaLibrary::openBuiltInSample()
{
    // A failed lookup counts as no entry. A duration that is already stored wins over the built-in
    // 12.25 seconds.
    const auto known = (co_await storage_.mediaRefs().findById(kSampleId)).value_or(std::nullopt);
    OpenedMedia media{.ref = {.id = kSampleId,
                              .displayName = "内置示例 · Vantrel Player",
                              .lastKnownPath = "asset:///assets/sample.mp4",
                              .duration = known && known->duration ? *known->duration : 12250ms,
                              .openedAt = currentTime()},
                      .playableUri = assetPath("assets/sample.mp4"),
                      .isSample = true};
    storage_.mediaRefs().upsert(media.ref);
    // The remembered track comes first, then the first stored one. The installed subtitle is read
    // only when the database gives neither.
    auto stored = co_await tracks_.rememberedSubtitle(kSampleId);
    if (!stored)
        stored = co_await tracks_.firstStoredSubtitle(kSampleId);
    if (stored)
        co_return std::move(media).with(std::move(stored), std::nullopt);

    // Its source is no path, so that saving an edit never rewrites the installed file.
    const auto text = co_await runOnWorker(
        [] { return SubtitleTextReader::read(assetPath("assets/sample.srt")); });
    if (!text)
        co_return Err(ParseFailure("打开内置示例失败", text.error().message));
    const TrackOrigin origin{.mediaId = kSampleId,
                             .trackId = sidecarTrackId(kSampleId),
                             .source = "asset:///assets/sample.srt"};
    auto subtitle = co_await tracks_.storeText(origin, *text);
    // A `ParseFailure` is left to fail the opening, since parsing the same text again would not
    // help. Any other failure is taken as one of storing, and the text is parsed in memory
    // instead.
    if (!subtitle && !subtitle.error().is<ParseFailure>())
        subtitle = unstoredSample(origin, *text, subtitle.error());
    if (!subtitle)
        co_return Err(subtitle.error());
    // Taken out before the subtitle is moved: the order in which a call's arguments are evaluated
    // is not fixed.
    const auto notice = subtitle->notice;
    co_return std::move(media).with(std::move(*subtitle),
                                    notice ? std::optional("示例字幕" + *notice) : std::nullopt);
}

Task<Result<OpenedMedia>> MediaLibrary::reopenFile(MediaRef ref, std::stop_token stop)
{
    QString path = ref.lastKnownPath.value_or(QString());
    // The bookmark is tried only when the stored path no longer leads to a file. The two fallbacks
    // cover a failed reopening and one that found nothing; both keep the old path, so that
    // `openFile` then reports the missing file with the message given below.
    if (ref.bookmark && !co_await isFile(path))
        path = (co_await LocalFileSystemAccess::reopen(*ref.bookmark))
                   .value_or(std::nullopt)
                   .value_or(path);
    co_return co_await openFile({.name = ref.displayName, .path = path, .bookmark = ref.bookmark},
                                "源文件已被移动或删除。生词卡片中的上下文仍然可用。", {},
                                std::move(stop));
}

Task<Result<OpenedMedia>> MediaLibrary::openFile(PickedFile file, QString messageWhenMissing,
                                                 Promise<Result<OpenedMedia>> located,
                                                 std::stop_token stop)
{
    // Has a `failingOnThrow` of its own, although the callers wrap the whole opening as well: an
    // ordinary exception must become a result here, or it would skip the next statement and leave
    // `located` unanswered.
    auto media =
        co_await failingOnThrow(locateFile(std::move(file), std::move(messageWhenMissing)));
    // Resolved before any subtitle is looked for, and with a failure as well as with a medium.
    located.resolve(media);
    if (!media)
        co_return media;
    co_return co_await withLocalSubtitle(std::move(*media), std::move(stop));
}

Task<Result<OpenedMedia>> MediaLibrary::locateFile(PickedFile file, QString messageWhenMissing)
{
    if (!co_await isFile(file.path))
        co_return Err(ParseFailure(messageWhenMissing));
    // The fingerprint reads the disk, so it is taken on a worker.
    const auto id = co_await runOnWorker([path = file.path] { return localMediaId(path); });
    if (!id)
        co_return Err(id.error());

    // The stored duration is what keeps a finished film from resuming at its last frame.
    const auto known = (co_await storage_.mediaRefs().findById(*id)).value_or(std::nullopt);
    const MediaRef ref{.id = *id,
                       .displayName = file.name,
                       .lastKnownPath = file.path,
                       .duration = known ? known->duration : std::nullopt,
                       .bookmark = file.bookmark,
                       .openedAt = currentTime()};
    storage_.mediaRefs().upsert(ref);
    co_return OpenedMedia{.ref = ref, .playableUri = file.path};
}

Task<OpenedMedia> MediaLibrary::withLocalSubtitle(OpenedMedia media, std::stop_token stop)
{
    // A remembered choice wins over a sidecar file, even one that was put beside the film later.
    if (auto remembered = co_await tracks_.rememberedSubtitle(media.ref.id))
        co_return std::move(media).with(std::move(remembered), "已使用上次选择的字幕");
    const QStringList sidecars =
        co_await LocalFileSystemAccess::findSidecarSubtitles(media.playableUri);
    if (sidecars.isEmpty())
        co_return co_await withoutSidecar(std::move(media));
    // Just the first sidecar is tried. Should it fail, a stored track stands in, not the next
    // sidecar.
    co_return co_await withSidecar(std::move(media), sidecars.first(), std::move(stop));
}

Task<OpenedMedia> MediaLibrary::withSidecar(OpenedMedia media, QString sidecarPath,
                                            std::stop_token stop)
{
    // Asked before the file is read, so that the learner's edited cues win over the text on disk.
    if (auto edited = co_await tracks_.editedSidecar(media.ref.id, sidecarPath))
        co_return std::move(media).with(std::move(edited), "已使用你编辑过的字幕");
    auto attached = co_await tracks_.attachSubtitle(media.ref.id, sidecarPath, stop);
    if (attached) {
        const auto notice = attached->notice;
        co_return std::move(media).with(std::move(*attached), notice);
    }

    auto stored = co_await tracks_.firstStoredSubtitle(media.ref.id);
    // Chosen while `stored` still holds its value, as the return below moves it away. The
    // failure's message fills the %1 in both forms, so the learner reads the reason even when a
    // stored track takes over.
    const QString notice(stored ? "外挂字幕解析失败（%1），已使用上次缓存"
                                : "外挂字幕解析失败：%1");
    co_return std::move(media).with(std::move(stored), notice.arg(attached.error().message));
}

Task<OpenedMedia> MediaLibrary::withoutSidecar(OpenedMedia media)
{
    auto stored = co_await tracks_.lastUsedSubtitle(media.ref.id);
    if (!stored)
        co_return std::move(media).with(std::nullopt, "未找到同名外挂字幕（.srt/.vtt/.ass）");

    // Read before the move below. It decides the wording alone: a track extracted from the film
    // itself is not announced as an earlier cached subtitle.
    const bool embedded = stored->track.kind == SubtitleTrackKind::Embedded;
    co_return std::move(media).with(std::move(stored),
                                    embedded ? "未找到同名外挂字幕，已使用上次提取的内嵌字幕"
                                             : "未找到同名外挂字幕，已使用上次缓存");
}

}  // namespace vl
