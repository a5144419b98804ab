/*
 * Looks for a cover picture for a recent medium, from the cheapest source to the dearest, and
 * remembers each answer in memory. coverFor starts resolve once per key; resolve tries the cover
 * folder, then the local file, then cached segments for online media. File access is sent to
 * workers, and ffmpeg jobs pass through queue_. Art and frames that are found are written back
 * with the second they stand for, which readCached later compares with the learner's position.
 */
#include "vantrel_player/home/recent_cover_resolver.h"

#include "vantrel_player/library/cover_cache.h"
#include "vantrel_player/library/media_cache.h"
#include "vl_async/worker.h"
#include "vl_media/strips/thumbnail_strip_service.h"
#include "vl_platform/files.h"

#include <QDir>
#include <QFileInfo>

namespace vl {
namespace {

using Cover = RecentCoverResolver::Cover;

// What a position file holds in place of seconds.
constexpr std::int64_t kNoPosition = -1;
// Marks art embedded in the file, which suits every position.
constexpr std::int64_t kAnyPosition = -2;

constexpr std::int64_t kToleranceSeconds = 10;
constexpr double kDarkestLuma = 10;

// Clamped at -1, so a negative position can never be taken for kAnyPosition. No position gives -1
// too.
std::int64_t secondsOf(std::optional<Duration> position)
{
    return position ? std::max(wholeSeconds(*position), kNoPosition) : kNoPosition;
}

// A picture may be present without fitting; resolve then keeps it as the last resort.
struct CachedCover {
    Cover jpeg;
    bool fits = false;
};

CachedCover readCached(const QString& folder, const QString& mediaId,
                       std::optional<Duration> position)
{
    const Cover jpeg = valueOrNull(readFile(recentCoverPath(folder, mediaId)));
    // Without a position to compare, any cached picture fits.
    if (!jpeg || !position)
        return {jpeg, jpeg.has_value()};
    bool known = false;
    // A missing or unreadable number leaves known false, and the picture does not fit.
    const std::int64_t madeFor =
        readFile(recentCoverPositionPath(folder, mediaId)).value_or("").trimmed().toInt(&known);
    // A cover made for 600 s fits from 590 to 610 s. One made without a position, -1, fits up to 9
    // s, and coverFramePosition ignores such early positions anyway.
    const bool near = std::abs(madeFor - wholeSeconds(*position)) <= kToleranceSeconds;
    return {jpeg, known && (madeFor == kAnyPosition || near)};
}

Cover readSidecar(const QString& videoPath)
{
    for (const QString& path : sidecarCoverCandidates(videoPath)) {
        if (const auto bytes = readFile(path))
            return *bytes;
    }
    return std::nullopt;
}

}  // namespace

Duration coverFramePosition(std::optional<Duration> duration, std::optional<Duration> position)
{
    constexpr Duration kMargin = 30s;
    // The position counts only when more than 30 s from both ends. In a film of 100 s, 80 s is too
    // late, since it must be below 70.
    if (position && *position > kMargin && (!duration || *position < *duration - kMargin))
        return *position;
    if (!duration || *duration <= 0s)
        return kMargin;
    // Without a usable position: 12 s of film gives 6 s, 100 s gives 5 raised to 10, and an hour
    // gives 180 lowered to 120. At 20 s both branches give 10.
    return *duration < 20s ? *duration / 2 : std::clamp<Duration>(*duration / 20, 10s, 120s);
}

QStringList sidecarCoverCandidates(const QString& videoPath)
{
    const QFileInfo video(videoPath);
    // Only the last suffix goes, so a.b.mkv looks for a.b.jpg.
    const QString base = video.dir().filePath(video.completeBaseName());
    QStringList plain;
    QStringList posters;
    for (const char* extension : {"jpg", "jpeg", "png", "webp"}) {
        plain << base + '.' + extension;
        posters << base + "-poster." + extension << base + ".poster." + extension;
    }
    // All plain names come before any poster name, so film.webp wins over film-poster.jpg.
    return plain + posters;
}

RecentCoverResolver::RecentCoverResolver(QString coversFolder, ThumbnailStripService& frameSource,
                                         MediaCache& cache)
    : folder_(std::move(coversFolder)), frameSource_(frameSource), cache_(cache)
{}

// The future itself is stored, so callers that ask while the search still runs share it. An empty
// answer is remembered as well, and that key is not searched again by this resolver.
Future<Cover> RecentCoverResolver::coverFor(const MediaRef& ref, std::optional<Duration> position)
{
    const std::pair key(ref.id, secondsOf(position));
    if (!memo_.contains(key))
        memo_.emplace(key, scope_.start(resolve(ref, position)));
    return memo_.at(key);
}

Task<Cover> RecentCoverResolver::resolve(MediaRef ref, std::optional<Duration> position)
{
    const CachedCover cached = co_await runOnWorker(
        [folder = folder_, id = ref.id, position] { return readCached(folder, id, position); });
    if (cached.fits)
        co_return cached.jpeg;
    // A file assembled in the cache is preferred to the last known path. For a stream that path
    // may be an address, which the isFile test below rejects.
    const QString path = cache_.assembledPathOfRef(ref.id).value_or(ref.lastKnownPath.value_or(""));
    Cover found;
    if (co_await runOnWorker([path] { return QFileInfo(path).isFile(); }))
        found = co_await coverOfFile(ref, path, position);
    if (!found && ref.isOnline())
        found = co_await coverOfSegments(ref, position);
    // An older cover for another position is better than none.
    co_return found ? found : cached.jpeg;
}

Task<Cover> RecentCoverResolver::coverOfSegments(MediaRef ref, std::optional<Duration> position)
{
    const auto candidates = co_await cache_.proxy().coverFrameCandidates(
        ref.id, coverFramePosition(ref.duration, position));
    for (const CoverFrameCandidate& candidate : candidates) {
        const FrameRequest request{
            .source = candidate.path, .at = candidate.offset, .seekAfterInput = true};
        const Cover frame = co_await queue_.run(frameSource_.extractFrame(request));
        // Frames that are nearly black are passed over for the next candidate; if all are, the
        // answer is empty and resolve falls back.
        if (frame && meanLumaOfJpeg(*frame) >= kDarkestLuma) {
            // When no position was given, the first candidate's own is recorded, so a later
            // request near it can use this cover.
            co_await keep(ref.id, *frame,
                          secondsOf(position.value_or(candidates.front().position)));
            co_return frame;
        }
    }
    co_return std::nullopt;
}

Task<Cover> RecentCoverResolver::coverOfFile(MediaRef ref, QString path,
                                             std::optional<Duration> position)
{
    // Returned without being written to the cover folder.
    if (const Cover sidecar = co_await runOnWorker([path] { return readSidecar(path); }))
        co_return sidecar;
    if (const Cover art = co_await queue_.run(embedded(path))) {
        co_await keep(ref.id, *art, kAnyPosition);
        co_return art;
    }
    const Cover frame = co_await queue_.run(frameSource_.extractFrame(
        {.source = path, .at = coverFramePosition(ref.duration, position)}));
    if (frame)
        co_await keep(ref.id, *frame, secondsOf(position));
    co_return frame;
}

Task<Cover> RecentCoverResolver::embedded(QString path)
{
    // Without ffmpeg the answer is empty, and coverOfFile goes on to its next source.
    const auto program = co_await ffmpeg_.locate();
    co_return program ? co_await extractEmbeddedCover(*program, path) : std::nullopt;
}

Future<> RecentCoverResolver::keep(const QString& mediaId, const QByteArray& jpeg,
                                   std::int64_t seconds) const
{
    // The folder is copied by name, because reading folder_ inside the lambda would capture this
    // and tie the worker to the resolver's life.
    return runOnWorker([=, folder = folder_] { writeRecentCover(folder, mediaId, jpeg, seconds); });
}

}  // namespace vl
