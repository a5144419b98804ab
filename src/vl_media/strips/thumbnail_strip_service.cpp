/*
 * Ties the open video to its strip: opening describes the file, finds or writes the stored
 * description, lists the chunks on disk and hands them to a session, which makes the rest.
 * Playhead, hints and tile requests then go to that session, and do nothing or answer nothing
 * while there is none. Openings run in a scope of their own, so that a new one replaces the old.
 * Since the session can change during any wait, code that resumes must look at it again. Exact
 * frames take a separate path that needs no session.
 */
#include "vl_media/strips/thumbnail_strip_service.h"

#include "vl_core/bytes.h"
#include "vl_core/log.h"
#include "vl_media/frames/exact_frames.h"
#include "vl_media/frames/preview_encoder.h"
#include "vl_media/strips/strip_session.h"

namespace vl {
namespace {

constexpr std::int64_t kQuotaBytes = 2 * kGiB;
constexpr Duration kDurationTolerance = 2s;

// What the file alone says of its strip; nothing unless it is a regular file with content.
Future<std::optional<ThumbnailStripMeta>> describeFile(const QString& path)
{
    return runOnWorker([path]() -> std::optional<ThumbnailStripMeta> {
        const QFileInfo file(path);
        if (!file.isFile() || file.size() == 0)
            return std::nullopt;
        // The height stays 0 here; `metaFor` learns it from ffmpeg.
        return ThumbnailStripMeta{.sourceUri = path,
                                  .sourceSize = file.size(),
                                  .sourceMtimeMs = file.lastModified().toMSecsSinceEpoch(),
                                  .width = kPreviewWidth};
    });
}

bool fits(const ThumbnailStripMeta& stored, const ThumbnailStripMeta& wanted)
{
    // The height is left out because `wanted` does not know it yet. Durations may differ a little:
    // 60.0 s stored fits 61.5 s wanted, but not 62.5 s.
    return stored.key() == wanted.key() && stored.width == wanted.width
           && stored.intervalMs == wanted.intervalMs && stored.chunkSeconds == wanted.chunkSeconds
           && abs(stored.duration() - wanted.duration()) <= kDurationTolerance;
}

}  // namespace

ThumbnailStripService::ThumbnailStripService(QString root)
    : store_(std::move(root)), exactFrames_(std::make_shared<ExactFrames>())
{}

ThumbnailStripService::~ThumbnailStripService()
{
    dispose();
}

Future<Result<>> ThumbnailStripService::open(Duration duration, Duration position, QString path)
{
    // This counts as success and leaves an opening or a session that is under way untouched.
    if (disposed_ || duration <= 0s)
        return readyFuture<Result<>>(Ok());
    // Two openings at once would interleave at their waits and both set `session_`.
    opening_.cancel();
    return opening_.start(runOpen(duration, position, std::move(path)));
}

Task<Result<>> ThumbnailStripService::runOpen(Duration duration, Duration position, QString path)
{
    std::optional<ThumbnailStripMeta> wanted = co_await describeFile(path);
    if (!wanted)
        co_return Ok();
    const QString key = wanted->key();
    // For the same unchanged file the session stays, with its planner and the duration it began
    // with; only the playhead moves.
    if (!session_ || session_->key() != key) {
        // The old session ends before the waits below, so it neither works on nor serves tiles
        // meanwhile. If this opening then fails, no session is left.
        session_.reset();
        const auto extractor = co_await exactFrames_->extractor();
        if (!extractor)
            co_return Ok();
        wanted->durationMs = wholeMilliseconds(duration);
        const auto meta = co_await metaFor(*extractor, *wanted);
        // An error is passed on, while a file without a picture ends in success without a session.
        if (!meta || !*meta)
            co_return meta.map([](const auto&) {});
        // The chunks are listed only after `metaFor`, which may have deleted the strip; an earlier
        // list would mark vanished chunks as done.
        const StripPlanner planner(duration, co_await store_.existingChunks(key));
        session_ = std::make_unique<StripSession>(store_, *extractor, **meta, planner);
        // The session must know this before `movePlayhead` starts its work, and playback may have
        // begun during the waits.
        session_->setPlaybackActive(playbackActive_);
    }
    // One sweep for each service, not awaited, so the strip starts without it. The key spares the
    // strip that was just opened.
    if (!std::exchange(quotaSwept_, true))
        store_.enforceQuota(kQuotaBytes, key);
    session_->movePlayhead(position);
    co_return Ok();
}

// Nothing when the file has no picture.
Task<Result<std::optional<ThumbnailStripMeta>>>
ThumbnailStripService::metaFor(FfmpegThumbnailExtractor extractor, ThumbnailStripMeta wanted)
{
    const QString key = wanted.key();
    const std::optional<ThumbnailStripMeta> stored = co_await store_.readMeta(key);
    if (stored && fits(*stored, wanted))
        co_return stored;
    if (!stored && !(co_await store_.existingChunks(key)).empty())
        debugLog("[thumbnails] 缓存缺少描述文件，" + key + " 整段重生成");
    // Old chunks must go before new ones are made, because `saveChunk` keeps a file that already
    // exists and would mix two descriptions in one strip.
    co_await store_.deleteStrip(key);

    // The probe precedes `writeMeta`, so a file without a picture leaves no description behind.
    const std::optional<int> height =
        co_await extractor.probeHeight(playbackActive_ ? 1 : 0, wanted.sourceUri);
    if (!height)
        co_return std::nullopt;
    wanted.height = *height;
    co_return (co_await store_.writeMeta(key, wanted)).map([&] { return std::optional(wanted); });
}

void ThumbnailStripService::movePlayhead(Duration position)
{
    if (session_)
        session_->movePlayhead(position);
}

void ThumbnailStripService::setPlaybackActive(bool active)
{
    // Kept here as well, for the probe and for a session that is created later.
    playbackActive_ = active;
    if (session_)
        session_->setPlaybackActive(active);
}

void ThumbnailStripService::hint(Duration position)
{
    if (session_)
        session_->hint(position);
}

std::optional<ThumbnailTile> ThumbnailStripService::cachedTileAt(const QString& source,
                                                                 Duration position)
{
    return isOpen(source) ? session_->cachedTileAt(position) : std::nullopt;
}

Future<std::optional<ThumbnailTile>> ThumbnailStripService::tileAt(const QString& source,
                                                                   Duration position)
{
    return scope_.start([this, source, position]() -> Task<std::optional<ThumbnailTile>> {
        if (const auto chunk = isOpen(source) ? session_->chunkToRead(position) : std::nullopt) {
            const bool read = (co_await store_.loadChunk(session_->key(), *chunk)).has_value();
            // Another file may have been opened during the read, so the source is checked again
            // before the session is told to make the chunk anew.
            if (!read && isOpen(source))
                session_->remake(*chunk);
        }
        // A fresh lookup answers nothing if the source is no longer open, even though its chunk
        // was read.
        co_return cachedTileAt(source, position);
    });
}

bool ThumbnailStripService::isOpen(const QString& source) const
{
    return session_ && session_->source() == source;
}

Future<> ThumbnailStripService::deleteForFile(QString path)
{
    return scope_.start([this, path]() -> Task<> {
        // The key comes from the file's present size and time, so this has to run while the file
        // still exists unchanged; for a missing file nothing is deleted.
        if (const auto file = co_await describeFile(path))
            co_await store_.deleteStrip(file->key());
    });
}

void ThumbnailStripService::release()
{
    // The opening is cancelled first, as it could otherwise set a new session after the reset.
    opening_.cancel();
    session_.reset();
}

void ThumbnailStripService::dispose()
{
    disposed_ = true;
    exactFrames_->dispose();
    release();
}

Future<bool> ThumbnailStripService::canExtractFrames()
{
    return scope_.start(
        [this]() -> Task<bool> { co_return (co_await exactFrames_->extractor()).has_value(); });
}

Task<std::optional<QByteArray>> ThumbnailStripService::extractFrame(FrameRequest request)
{
    // The task holds the shared `ExactFrames` and not `this`, which lets it outlive the service.
    return taskOf([frames = exactFrames_, request] { return frames->extract(request); });
}

void ThumbnailStripService::warmupRemote(QString uri, HttpHeaders headers)
{
    if (!disposed_)
        scope_.spawn(exactFrames_->warmup(std::move(uri), std::move(headers)));
}

}  // namespace vl
