/*
 * Keeps the subtitle tracks of each medium in the database, along with the last choice and the
 * marks of edits. Cues from a file, an address, recognition or a container reader end up in
 * writeCues, which lays them over the track already stored under that id. Public operations that
 * change cues, groups or tracks queue a private write coroutine on writes_, so that they run one
 * after another, while look-ups go straight to the database. Edit marks decide whether stored cues
 * or their source count later on, so they are set or cleared as part of the writes.
 */
#include "vantrel_player/library/track_store.h"

#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/library/ids.h"
#include "vl_core/log.h"
#include "vl_core/shares.h"
#include "vl_core/text.h"
#include "vl_http/http_client.h"
#include "vl_language/script_language.h"
#include "vl_ocr/subtitle_reading.h"
#include "vl_platform/local_file_system_access.h"
#include "vl_storage/sqlite_local_storage.h"
#include "vl_subtitle_core/embedded_subtitle.h"
#include "vl_subtitle_core/srt_serializer.h"
#include "vl_subtitle_core/subtitle_parser.h"

#include <QDir>
#include <QFileInfo>

namespace vl {
namespace {

// There is one key for each medium, so a new choice overwrites the one before it.
QString selectionKey(const QString& mediaId)
{
    return "subtitle.selected.v1." + mediaId;
}

// None for a bilingual track, which its reading labelled Chinese however long its English lines.
std::optional<QString> scriptLanguageOf(const std::vector<Cue>& cues)
{
    QStringList texts;
    for (const Cue& cue : cues)
        texts.append(cue.plainText);
    if (isMostlyBilingual(texts))
        return std::nullopt;
    return detectScriptLanguage(texts.join('\n'));
}

// The worker gets its own copies of the text and the track id. The trace records the length, the
// encoding and the sort of source, but not the source itself, which may be an address with private
// parts.
Task<Result<SubtitleParseReport>> parse(TrackOrigin origin, SubtitleText text)
{
    const Json attributes = {{"subtitle.chars", text.text.size()},
                             {"subtitle.source", origin.source.startsWith("http") ? "url" : "file"},
                             {"subtitle.encoding", text.encoding}};
    const auto parsing = runOnWorker(
        [=] { return SubtitleParser::forSource(text.text).parse(text.text, origin.trackId); });
    return traceStage("subtitle_parse", taskOf(parsing), attributes,
                      [](const Result<SubtitleParseReport>& report) {
                          return Json{{"subtitle.result", report ? "ok" : "failure"},
                                      {"subtitle.cues", report ? report->cues.size() : 0}};
                      });
}

// A path in another spelling still names the same file, and so does the new path of a file that
// was moved, with its film, from where it was read before.
Task<bool> isSameSource(std::optional<QString> stored, QString source)
{
    // Unless both are local, only exact equality counts: the same address with another query is
    // another source, and a track without a stored source matches nothing.
    if (!stored || !isLocalMediaUri(*stored) || !isLocalMediaUri(source))
        co_return stored == source;
    // This compares text without touching the disk: "/films/./a.srt" and "/films/a.srt" are the
    // same.
    if (QDir::cleanPath(*stored) == QDir::cleanPath(source))
        co_return true;
    if (QFileInfo(*stored).fileName() != QFileInfo(source).fileName())
        co_return false;
    // With "/old/a.srt" stored and "/new/a.srt" given, the file counts as moved only if the old
    // path is gone. If it is still there, these are two files that share a name.
    co_return !co_await runOnWorker([stored] { return QFileInfo::exists(*stored); });
}

// Mostly allocating, so made in shares side by side.
std::vector<Cue> copyOf(const std::vector<Cue>& cues)
{
    // The copy has its full size before the shares start, so each fills its own range and none
    // makes the vector grow under another.
    std::vector<Cue> copy(cues.size());
    inShares(cues.size(), 1 << 14, [&cues, &copy](std::size_t from, std::size_t to) {
        std::copy(cues.begin() + std::ptrdiff_t(from), cues.begin() + std::ptrdiff_t(to),
                  copy.begin() + std::ptrdiff_t(from));
    });
    return copy;
}

}  // namespace

std::optional<QString> skippedBlocksNotice(int skipped)
{
    return skipped > 0 ? std::optional(QString("有 %1 个坏块被跳过").arg(skipped)) : std::nullopt;
}

TrackStore::TrackStore(SqliteLocalStorage& storage, VlHttpClient& http)
    : storage_(storage), http_(http), marks_(storage.settings())
{}

Task<std::vector<SubtitleTrack>> TrackStore::tracksOf(QString mediaId)
{
    // A failed read looks like a medium without tracks here; a caller that must tell them apart
    // uses readTracksOf.
    co_return (co_await readTracksOf(std::move(mediaId))).value_or(std::vector<SubtitleTrack>());
}

Task<Result<std::vector<SubtitleTrack>>> TrackStore::readTracksOf(QString mediaId)
{
    co_return co_await storage_.subtitles().tracksFor(mediaId);
}

// The search covers this medium's tracks only, so the id of another medium's track finds nothing.
Task<std::optional<SubtitleTrack>> TrackStore::existingTrack(QString mediaId, QString trackId)
{
    const auto tracks = co_await tracksOf(mediaId);
    const auto found = std::ranges::find(tracks, trackId, &SubtitleTrack::id);
    co_return found == tracks.end() ? std::nullopt : std::optional(*found);
}

Task<std::optional<OpenedSubtitle>> TrackStore::cachedSubtitle(QString mediaId, QString trackId)
{
    const auto track = co_await existingTrack(mediaId, trackId);
    co_return track ? co_await withCues(*track) : std::nullopt;
}

Task<bool> TrackStore::isOutdatedExtraction(SubtitleTrack track)
{
    // A track without a reader version compares as lower than any number, so it counts as outdated
    // too.
    if (!isEmbeddedTrackId(track.mediaRefId, track.id)
        || track.readerVersion >= kEmbeddedReaderVersion)
        co_return false;
    co_return !(co_await marks_.subtitleEdits(track.mediaRefId)).contains(track.id);
}

Task<std::optional<OpenedSubtitle>> TrackStore::firstStoredSubtitle(QString mediaId)
{
    for (const SubtitleTrack& track : co_await tracksOf(mediaId)) {
        if (auto subtitle = co_await withCues(track))
            co_return subtitle;
    }
    co_return std::nullopt;
}

Task<std::optional<OpenedSubtitle>> TrackStore::withCues(SubtitleTrack track)
{
    // Cues that fail to load and an empty list both give none, which lets the look-ups built on
    // this pass on to another track.
    auto cues = co_await storage_.subtitles().loadCues(track.id);
    if (!cues || cues->empty())
        co_return std::nullopt;
    co_return OpenedSubtitle{.track = track, .cues = std::move(*cues)};
}

void TrackStore::rememberSubtitleTrack(const QString& mediaId, const QString& trackId,
                                       const QString& failureText)
{
    // The coroutine holds copies, as it may go on after the caller's strings are gone. A failed
    // write reaches only the debug log.
    scope_.spawn([trackId, failureText,
                  writing = storage_.settings().write(selectionKey(mediaId), trackId)]() -> Task<> {
        if (const auto written = co_await writing; !written)
            debugLog("[subtitle] " + failureText + " " + trackId + "："
                     + written.error().toString());
    });
}

Task<std::optional<QString>> TrackStore::rememberedSubtitleTrackId(QString mediaId)
{
    co_return nonBlank(co_await storage_.settings().readOrNull(selectionKey(mediaId)));
}

Task<std::optional<OpenedSubtitle>> TrackStore::lastUsedSubtitle(QString mediaId)
{
    // A remembered slot without cues falls through to the first stored track, and so does any
    // other remembered choice, which rememberedSubtitle looks after.
    const QString slot = sidecarTrackId(mediaId);
    std::optional<OpenedSubtitle> stored;
    if (co_await rememberedSubtitleTrackId(mediaId) == slot)
        stored = co_await cachedSubtitle(mediaId, slot);
    if (!stored)
        stored = co_await firstStoredSubtitle(mediaId);
    co_return stored;
}

Task<std::optional<OpenedSubtitle>> TrackStore::rememberedSubtitle(QString mediaId)
{
    const auto trackId = co_await rememberedSubtitleTrackId(mediaId);
    if (!trackId || trackId == sidecarTrackId(mediaId))
        co_return std::nullopt;
    co_return co_await cachedSubtitle(mediaId, *trackId);
}

Task<std::optional<OpenedSubtitle>> TrackStore::editedSidecar(QString mediaId, QString sidecarPath)
{
    const QString slot = sidecarTrackId(mediaId);
    const SubtitleEdits edits = co_await marks_.subtitleEdits(mediaId);
    // Cues are loaded only for a slot with an edit mark; an unedited one is left for the caller to
    // read from the file.
    auto stored = edits.contains(slot) ? co_await cachedSubtitle(mediaId, slot) : std::nullopt;
    if (!stored)
        co_return std::nullopt;

    // An edit stands in only for the file it was made from while that is unchanged, so its time
    // is compared with that of the file beside the medium (a moved folder keeps it). Another film
    // of the same content shares the slot, and an edited attachment was never made from this file.
    const auto edited = edits[slot].sourceMtimeMs;
    const auto modified = co_await subtitleSourceMtimeMs(sidecarPath);
    // With a marked time of 1000, a file still at 1000 keeps the edit and one at 2000 ends it.
    // When the file's time cannot be had, the edit stays; when the mark has none, it goes.
    if (!edited || (modified && edited != modified)) {
        marks_.clearSubtitleEdit(mediaId, slot);
        co_return std::nullopt;
    }
    co_return stored;
}

Future<Result<OpenedSubtitle>> TrackStore::storeCues(TrackOrigin origin, std::vector<Cue> cues,
                                                     std::stop_token stop)
{
    // The queue must not be entered again from a write that is running in it, which would wait for
    // itself. Code already in the queue calls writeCues directly, as writeOcrCues does.
    return writes_.run(writeCues(std::move(origin), std::move(cues), std::move(stop)));
}

Task<Result<OpenedSubtitle>> TrackStore::writeCues(TrackOrigin origin, std::vector<Cue> cues,
                                                   std::stop_token stop)
{
    // The stored track is the base, so whatever is not set below, such as its calibration,
    // survives a fresh reading of the cues.
    SubtitleTrack track =
        (co_await existingTrack(origin.mediaId, origin.trackId))
            .value_or(SubtitleTrack{.id = origin.trackId, .mediaRefId = origin.mediaId});
    // This must come before sourceUri is overwritten below. A shift of two seconds set for a.srt
    // survives reading a.srt again but is dropped when b.srt takes the slot. Tracks outside the
    // slot keep their calibration whatever their source.
    if (track.id == sidecarTrackId(track.mediaRefId)
        && !co_await isSameSource(track.sourceUri, origin.source)) {
        track.offset = {};
        track.scaleFactor = 1.0;
    }
    // Kind, source and reader version are replaced even by an absent value, whereas a blank
    // language or name leaves the stored one.
    track.kind = origin.kind;
    track.sourceUri = origin.source;
    track.readerVersion = origin.readerVersion;
    track.language = nonBlank(origin.language).value_or(track.language);
    if (const auto name = nonBlank(origin.displayName))
        track.displayName = name;

    // Nobody waits for the track to be stored, so that a long transcript shows as soon as it is
    // read. Every later operation on the subtitle tables is queued behind that write, so none of
    // them can miss it; should it fail, or be given up as the film is left, the track stays as it
    // was, with the cues that go with it. Their copy for the database is made off the UI thread.
    auto copy = co_await runOnWorker([&cues] { return copyOf(cues); });
    // The stop is looked at again after the copying, the last wait before the save is handed over.
    // Both lists are released on a worker because freeing many cues takes time as well.
    if (stop.stop_requested()) {  // nobody is left to want them
        freeOnWorker(std::pair(std::move(cues), std::move(copy)));
        co_return Err(CancelledFailure("已取消"));
    }
    // Everything is passed as a parameter, not captured, so that it lives in the coroutine's own
    // frame after the lambda is gone. A save that fails after a stop was asked for is expected and
    // not logged.
    scope_.spawn([](QString trackId, Future<Result<>> saving, std::stop_token stop) -> Task<> {
        if (const auto saved = co_await std::move(saving); !saved && !stop.stop_requested())
            debugLog("[subtitle] 保存字幕内容失败 " + trackId + "：" + saved.error().toString());
    }(track.id, storage_.subtitles().saveTrackWithCues(track, std::move(copy), stop), stop));
    marks_.clearSubtitleEdit(origin.mediaId, track.id);
    co_return OpenedSubtitle{.track = track, .cues = std::move(cues)};
}

Task<Result<OpenedSubtitle>> TrackStore::storeText(TrackOrigin origin, SubtitleText text,
                                                   std::stop_token stop)
{
    // Parsing happens before the queue is entered, so a long text does not hold up other writes,
    // and one that cannot be parsed leaves the stored track alone.
    auto report = co_await parse(origin, text);
    if (!report)
        co_return Err(report.error());
    auto stored = co_await storeCues(origin, std::move(report->cues), std::move(stop));
    if (!stored)
        co_return stored;

    // The query of an address may hold a credential.
    const QString source =
        isLocalMediaUri(origin.source) ? origin.source : origin.source.section('?', 0, 0);
    debugLog(QString("SUBTITLE_OK source=%1 encoding=%2 cues=%3 skipped=%4")
                 .arg(source, text.encoding, QString::number(stored->cues.size()),
                      QString::number(report->skipped)));
    stored->notice = skippedBlocksNotice(report->skipped);
    co_return stored;
}

Future<Result<OpenedSubtitle>> TrackStore::saveOcrSubtitle(const OpenedMedia& media,
                                                           std::vector<Cue> cues,
                                                           std::optional<int> containerTrackNumber,
                                                           const QString& language)
{
    // The track id depends on the medium and the container track number, so recognising the same
    // bitmap track again replaces its earlier result. The given language counts only when the
    // script decides nothing.
    const TrackOrigin origin{.mediaId = media.ref.id,
                             .trackId = ocrTrackId(media.ref.id, containerTrackNumber),
                             .kind = SubtitleTrackKind::Ocr,
                             .source = media.playableUri,
                             .language = scriptLanguageOf(cues).value_or(language)};
    return writes_.run(writeOcrCues(origin, std::move(cues)));
}

Task<Result<OpenedSubtitle>> TrackStore::writeOcrCues(TrackOrigin origin, std::vector<Cue> cues)
{
    // Ids are made from the final track id before the cues are written, so the stored cues and the
    // returned ones carry the same ids.
    for (Cue& cue : cues)
        cue.id = cueIdFor(origin.trackId, cue.index);
    auto stored = co_await writeCues(origin, std::move(cues));
    if (stored)
        stored->notice = "OCR 识别生成，可能存在错误";
    co_return stored;
}

Future<> TrackStore::repairOcrTrackLanguages(QString mediaId)
{
    return writes_.run(writeOcrLanguages(std::move(mediaId)));
}

Task<> TrackStore::writeOcrLanguages(QString mediaId)
{
    for (const SubtitleTrack& track : co_await tracksOf(mediaId)) {
        const auto stored =
            track.kind == SubtitleTrackKind::Ocr ? co_await withCues(track) : std::nullopt;
        // Tracks of other kinds, those without cues and those whose script is undecided or
        // bilingual keep their language.
        const auto language = stored ? scriptLanguageOf(stored->cues) : std::nullopt;
        if (!language || language == track.language)
            continue;
        // Read again, for its calibration may have been changed meanwhile.
        if (auto repaired = co_await existingTrack(mediaId, track.id)) {
            // Only the track is saved, as its cues have not changed; one removed in the meantime
            // is not brought back.
            repaired->language = *language;
            co_await storage_.subtitles().saveTrack(*repaired);
        }
    }
}

Task<Result<OpenedSubtitle>> TrackStore::attachSubtitle(QString mediaId, QString path,
                                                        std::stop_token stop)
{
    const auto text = co_await runOnWorker([path] { return SubtitleTextReader::read(path); });
    if (!text)
        co_return Err(text.error());
    co_return co_await storeText(
        {.mediaId = mediaId, .trackId = sidecarTrackId(mediaId), .source = path}, *text,
        std::move(stop));
}

Task<Result<OpenedSubtitle>> TrackStore::attachOnlineSubtitle(QString mediaId, QString address,
                                                              std::optional<QString> displayName,
                                                              std::optional<QString> language)
{
    // Download and decoding come first, so a failure in either leaves the slot as it was. The
    // address becomes the track's source, which is why later edits have no file to rewrite.
    const auto bytes = co_await http_.getBytes(address);
    if (!bytes)
        co_return Err(bytes.error());
    const auto text = co_await runOnWorker([bytes] { return SubtitleTextReader::decode(*bytes); });
    if (!text)
        co_return Err(text.error());
    const TrackOrigin origin{.mediaId = mediaId,
                             .trackId = sidecarTrackId(mediaId),
                             .source = address,
                             .language = language,
                             .displayName = displayName};
    co_return co_await storeText(origin, *text);
}

std::optional<QString> TrackStore::writableSidecarSrtPath(const SubtitleTrack& track)
{
    const QString source = track.sourceUri.value_or(QString());
    // "Film.SRT" passes, since case is ignored; another format, a web address or a track from the
    // container does not, and edits of those are kept in the database only.
    const bool writable =
        track.kind == SubtitleTrackKind::Sidecar && !isEditedCopyTrackId(track.mediaRefId, track.id)
        && isLocalMediaUri(source) && source.endsWith(".srt", Qt::CaseInsensitive);
    return writable ? track.sourceUri : std::nullopt;
}

// An edit, a group or a removal builds on the cues stored before it, which it waits for in turn.
Future<Result<OpenedSubtitle>> TrackStore::saveEdit(TrackEdit edit)
{
    // This is called at once and not inside writeEdit, which may have to wait its turn while an
    // earlier save of the track is still going on.
    storage_.subtitles().keepSaveUnderWay(edit.track.id);
    return writes_.run(writeEdit(std::move(edit)));
}

Task<Result<OpenedSubtitle>> TrackStore::writeEdit(TrackEdit edit)
{
    SqliteSubtitleRepository& subtitles = storage_.subtitles();
    SubtitleTrack target = edit.track;
    target.id = edit.targetId;

    const auto path = writableSidecarSrtPath(target);
    // A track saved in place without a writable file takes neither branch, and the result starts
    // as success, so its cues are stored directly.
    Result<> saved;
    if (edit.isCopy())
        saved = co_await subtitles.saveTrack(target);
    else if (path)
        saved = co_await LocalFileSystemAccess::overwriteTextKeepingEncoding(
            serializeSrt(edit.cues), *path);
    // The cues come second: a copy needs its track first, and a file that could not be rewritten
    // must leave the stored cues untouched.
    if (saved)
        saved = co_await subtitles.saveCues(target.id, edit.cues);
    // A copy whose cues were not stored is taken out again, so that no track without cues stays
    // listed. The error told is that of the save, not of this removal.
    if (!saved) {
        if (edit.isCopy())
            subtitles.removeTrack(target.id);
        co_return Err(saved.error());
    }

    // The mark takes the file's modification time, so it must follow the rewriting. With the time
    // from before, editedSidecar would find the file changed and drop the edit just made.
    co_await markEdited(edit.track, target.id, "记录修改标记失败");
    if (edit.isCopy())
        rememberSubtitleTrack(target.mediaRefId, target.id, "记录编辑副本失败");
    debugLog(QString("[subtitle] 保存字幕 %1 asNew=%2 cues=%3 file=%4")
                 .arg(target.id, edit.isCopy() ? "true" : "false",
                      QString::number(edit.cues.size()), path.value_or("-")));
    co_return OpenedSubtitle{.track = target, .cues = std::move(edit.cues)};
}

Future<Result<>> TrackStore::regroup(const SubtitleTrack& track, QStringList cueIds,
                                     std::optional<QString> groupId)
{
    storage_.subtitles().keepSaveUnderWay(track.id);
    return writes_.run(writeGroup(track, std::move(cueIds), std::move(groupId)));
}

Task<Result<>> TrackStore::writeGroup(SubtitleTrack track, QStringList cueIds,
                                      std::optional<QString> groupId)
{
    // Groups go into the stored cues and not into a sidecar file, so the mark is what keeps them
    // from being lost to a fresh reading. Nothing is marked if the grouping failed.
    const auto grouped = co_await storage_.subtitles().setCueGroup(track.id, cueIds, groupId);
    if (grouped)
        co_await markEdited(track, track.id, "记录整句分组修改失败");
    co_return grouped;
}

Task<> TrackStore::markEdited(SubtitleTrack track, QString targetId, QString failureText)
{
    // The mark builds on the one the track has, or on an empty one. Saving t1 as t2 files a mark
    // under t2 with copyOf set to t1; editing t2 in place later leaves that link as it is.
    SubtitleEditInfo mark = (co_await marks_.subtitleEdits(track.mediaRefId)).value(track.id);
    if (targetId != track.id)
        mark.copyOf = track.id;
    if (track.kind == SubtitleTrackKind::Sidecar)
        mark.sourceMtimeMs = co_await subtitleSourceMtimeMs(track.sourceUri);
    co_await marks_.saveSubtitleEdit(track.mediaRefId, targetId, mark, std::move(failureText));
}

Future<Result<>> TrackStore::remove(const SubtitleTrack& track)
{
    storage_.subtitles().keepSaveUnderWay(track.id);
    return writes_.run(writeRemoval(track));
}

Task<Result<>> TrackStore::writeRemoval(SubtitleTrack track)
{
    auto removed = co_await storage_.subtitles().removeTrack(track.id);
    // Success is believed only once the track is no longer found. This look-up treats a failed
    // read as not found, so such a failure does not turn the removal into an error.
    if (removed && co_await existingTrack(track.mediaRefId, track.id))
        removed = Err(StorageFailure("删除已返回成功，但重新读取时这条字幕轨还在：" + track.id));
    if (!removed) {
        debugLog("[subtitle] 删除字幕轨失败 " + track.id + "：" + removed.error().toString());
        co_return removed;
    }
    // The mark goes only after the removal is confirmed, so a track that is still stored keeps its
    // protection as edited.
    marks_.clearSubtitleEdit(track.mediaRefId, track.id);
    debugLog("[subtitle] 已删除字幕轨 " + track.id);
    co_return Ok();
}

Task<> TrackStore::drained()
{
    // The order matters: queued writes set and clear marks themselves, so draining the marks first
    // could miss those.
    co_await writes_.drained();
    co_await marks_.drained();
}

}  // namespace vl
