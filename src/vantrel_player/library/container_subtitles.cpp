/*
 * Lists the subtitle tracks inside a local media file and turns one of them into stored cues.
 * Loading first asks the store for an earlier extraction, and reads the container again only if
 * there is none or it is outdated. Container reads run on a worker, while filtering and the calls
 * to the store are made from the coroutine. Automatic loading picks a text track and takes the
 * same path, and current refreshes a subtitle that is already open.
 */
#include "vantrel_player/library/container_subtitles.h"

#include "vantrel_player/library/ids.h"
#include "vantrel_player/library/track_store.h"
#include "vl_async/worker.h"
#include "vl_core/log.h"

namespace vl {

// Both must hold: a remote address is refused even when its suffix is a supported one.
bool ContainerSubtitles::isSupported() const
{
    return isLocalMediaUri(path_) && EmbeddedSubtitleExtractor::supportsPath(path_);
}

Task<Result<std::vector<EmbeddedSubtitleInfo>>> ContainerSubtitles::listTextTracks() const
{
    return listTracks([](const EmbeddedSubtitleInfo& track) { return track.isText(); });
}

// Bitmap tracks of any other codec are left out of this list.
Task<Result<std::vector<EmbeddedSubtitleInfo>>> ContainerSubtitles::listBitmapTracks() const
{
    return listTracks([](const EmbeddedSubtitleInfo& track) { return track.codec == kPgsCodec; });
}

Task<Result<std::vector<EmbeddedSubtitleInfo>>> ContainerSubtitles::listTracks(Filter wanted) const
{
    // An unsupported container gives an empty list, not an error, whereas loadEmbeddedSubtitle
    // fails for it.
    if (!isSupported())
        co_return std::vector<EmbeddedSubtitleInfo>();
    // The path is copied into the lambda, and the source is opened and closed on the worker.
    auto tracks = co_await runOnWorker([path = path_] {
        MediaFileByteSource source(path);
        return EmbeddedSubtitleExtractor::forPath(path)->listSubtitleTracks(source);
    });
    if (tracks)
        std::erase_if(*tracks, std::not_fn(wanted));
    co_return tracks;
}

Task<Result<OpenedSubtitle>>
ContainerSubtitles::loadEmbeddedSubtitle(EmbeddedSubtitleInfo info) const
{
    if (!isSupported())
        co_return Err(ParseFailure("这个容器格式不支持内嵌字幕提取"));
    auto stored = co_await store_.cachedSubtitle(mediaId_, embeddedTrackId(mediaId_, info.number));
    // An outdated extraction is not thrown away yet: it is still returned below if reading the
    // container again fails.
    if (stored && !co_await store_.isOutdatedExtraction(stored->track))
        co_return std::move(*stored);
    auto extracted = co_await extract(std::move(info));
    if (!extracted && stored) {
        debugLog("[subtitle] 重新提取内嵌字幕失败，沿用已存的 " + stored->track.id + "："
                 + extracted.error().toString());
        co_return std::move(*stored);
    }
    co_return extracted;
}

// Never fails: whatever goes wrong on the way to a fresh extraction, the subtitle passed in comes
// back.
Task<OpenedSubtitle> ContainerSubtitles::current(OpenedSubtitle stored) const
{
    if (!isSupported() || !co_await store_.isOutdatedExtraction(stored.track))
        co_return stored;
    const auto tracks = co_await listTextTracks();
    if (!tracks)
        co_return stored;
    // The track is found by deriving the id of each listed track again and comparing it with the
    // stored one.
    const auto info = std::ranges::find_if(*tracks, [&](const EmbeddedSubtitleInfo& track) {
        return embeddedTrackId(mediaId_, track.number) == stored.track.id;
    });
    if (info == tracks->end())
        co_return stored;
    auto extracted = co_await extract(*info);
    co_return extracted ? std::move(*extracted) : std::move(stored);
}

Task<Result<OpenedSubtitle>> ContainerSubtitles::extract(EmbeddedSubtitleInfo info) const
{
    const QString trackId = embeddedTrackId(mediaId_, info.number);
    auto extracted = co_await runOnWorker([path = path_, info, trackId](std::stop_token stop) {
        MediaFileByteSource source(path);
        // The stop token is polled through the callback, so a long read can end early when the
        // work is cancelled.
        return EmbeddedSubtitleExtractor::forPath(path)->extract(
            source, info.number, [&] { return stop.stop_requested(); }, trackId);
    });
    if (!extracted)
        co_return Err(extracted.error());
    // Covers an absent result as well as one without cues, so an empty track is never stored and
    // later served as a good one.
    if (!*extracted || (*extracted)->report.cues.empty())
        co_return Err(ParseFailure("这条字幕轨没有读到任何字幕内容"));

    // Bound by reference, so the cues can be moved out below without a copy. The language found
    // here is used only if the track's listing had none.
    auto& [found, report] = **extracted;
    const TrackOrigin origin{.mediaId = mediaId_,
                             .trackId = trackId,
                             .kind = SubtitleTrackKind::Embedded,
                             .source = path_,
                             .language = info.language ? info.language : found.language,
                             .readerVersion = kEmbeddedReaderVersion};
    // report.cues is moved from after this, so the log counts the stored cues instead.
    // report.skipped stays valid.
    auto stored = co_await store_.storeCues(origin, std::move(report.cues));
    if (!stored)
        co_return stored;
    debugLog(QString("EMBEDDED_OK codec=%1 containerTrack=%2 cues=%3 path=%4")
                 .arg(info.codec)
                 .arg(info.number)
                 .arg(stored->cues.size())
                 .arg(path_));
    // Set on the returned subtitle after storing, so storeCues does not receive it.
    if (report.skipped > 0)
        stored->notice = QString("内嵌字幕有 %1 条异常记录被跳过").arg(report.skipped);
    co_return stored;
}

// Tells three outcomes apart: an error, an empty optional when there is no text track, and the
// subtitle. An unsupported container counts as having no text track.
Task<Result<std::optional<OpenedSubtitle>>> ContainerSubtitles::autoLoadEmbeddedSubtitle() const
{
    const auto tracks = co_await listTextTracks();
    if (!tracks)
        co_return Err(tracks.error());
    if (tracks->empty())
        co_return std::nullopt;
    // The first track marked as default wins, otherwise the first text track.
    const auto preferred = std::ranges::find_if(*tracks, &EmbeddedSubtitleInfo::isDefault);
    auto loaded =
        co_await loadEmbeddedSubtitle(preferred == tracks->end() ? tracks->front() : *preferred);
    if (!loaded)
        co_return Err(loaded.error());
    co_return std::move(*loaded);
}

// Reads no cues itself, so its message about text tracks holds only after loading them has been
// tried.
Task<std::optional<QString>> ContainerSubtitles::explainMissingEmbeddedSubtitle() const
{
    const auto tracks = co_await listTracks([](const EmbeddedSubtitleInfo&) { return true; });
    // Support is tested as well as the list, because an unsupported container also lists nothing
    // and would be reported as having no tracks.
    if (!isSupported() || !tracks)
        co_return std::nullopt;
    if (tracks->empty())
        co_return "容器里没有字幕轨";

    QStringList codecs;
    for (const EmbeddedSubtitleInfo& track : *tracks)
        codecs.append(track.codec);
    codecs.removeDuplicates();
    if (std::ranges::any_of(*tracks, &EmbeddedSubtitleInfo::isText))
        co_return "容器里的文本字幕轨（" + codecs.join("、") + "）没有读到任何内容";
    // The number counts tracks while the codecs are listed once each: three tracks in two codecs
    // give 3 and two names.
    co_return QString(
        "容器里的 %1 条字幕轨都是位图字幕（%2），需要 OCR 才能提取；可以先手动加载同名 .srt / .ass")
        .arg(tracks->size())
        .arg(codecs.join("、"));
}

}  // namespace vl
