/*
 * Finds the still for a card's context and keeps it on disk. `thumbnailFor` shares one lookup per
 * file; `resolve` tries the stored files, then takes a frame from the local file that
 * `frameSourceOf` names and saves it for the next time. Where no still can be had, the answer is
 * empty rather than a failure.
 */
#include "vantrel_player/vocab/vocabulary_thumbnail.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/vocab/card_files.h"
#include "vl_async/worker.h"
#include "vl_platform/files.h"
#include "vl_storage/sqlite_local_storage.h"

#include <QDir>
#include <QFileInfo>

namespace vl {
namespace {

using Still = VocabularyThumbnailResolver::Still;

Still readFirstStill(const QStringList& files)
{
    for (const QString& file : files) {
        // Covers missing files too, as their size is 0. A file that cannot be read gives way to
        // the next one.
        if (QFileInfo(file).size() == 0)
            continue;
        if (const auto bytes = readFile(file))
            return *bytes;
    }
    return std::nullopt;
}

}  // namespace

Future<> saveVocabularyThumbnail(const QString& folder, const QString& mediaId, Duration start,
                                 const QByteArray& jpeg)
{
    if (start < 0s || jpeg.isEmpty())
        return readyFuture();
    return runOnWorker([folder, jpeg, file = vocabularyThumbnailPath(folder, mediaId, start)] {
        // A still that is already there is kept; only a missing or empty file is written.
        if (QFileInfo(file).size() == 0 && QDir().mkpath(folder))
            writeFileAtomically(file, jpeg);
    });
}

VocabularyThumbnailResolver::VocabularyThumbnailResolver(AppServices& services)
    : services_(services), previewer_(*services.thumbnailStrips)
{}

// Judges only the form of the reference. Whether the file exists is checked in `frameSourceOf`.
bool VocabularyThumbnailResolver::canExtractFrom(const MediaRef& ref)
{
    const QString path = ref.lastKnownPath.value_or("");
    return !ref.isOnline() && !path.isEmpty() && !path.startsWith("asset://")
           && !path.startsWith("vantrel-netdrive://");
}

Future<Still> VocabularyThumbnailResolver::thumbnailFor(const CardContext& context)
{
    const QString file = vocabularyThumbnailPath(services_.paths.vocabularyThumbs(),
                                                 context.mediaRefId, context.start);
    // An empty answer is remembered just as a still is, so asking again does not repeat the
    // search.
    if (!memo_.contains(file))
        memo_.emplace(file, scope_.start(resolve(context, file)));
    return memo_.at(file);
}

Task<Still> VocabularyThumbnailResolver::resolve(CardContext context, QString file)
{
    // The path stored with the context goes first; without one, `file` simply stands in both
    // places.
    const QStringList files{context.thumbnailPath.value_or(file), file};
    if (const Still stored = co_await runOnWorker([files] { return readFirstStill(files); }))
        co_return stored;
    const auto source = co_await frameSourceOf(context.mediaRefId);
    if (!source)
        co_return std::nullopt;
    const auto frame = co_await frames_.run(
        [this, path = *source, at = context.start] { return previewer_.frameAt(path, at); });
    if (!frame)
        co_return std::nullopt;
    co_await saveVocabularyThumbnail(services_.paths.vocabularyThumbs(), context.mediaRefId,
                                     context.start, frame->jpeg);
    // Answered from memory, so a failed save costs only the stored copy.
    co_return frame->jpeg;
}

Task<std::optional<QString>> VocabularyThumbnailResolver::frameSourceOf(QString mediaId)
{
    const auto ref =
        (co_await services_.storage->mediaRefs().findById(mediaId)).value_or(std::nullopt);
    // Comes before the checks on the reference, so an online medium can still give a frame once it
    // is assembled in the cache.
    if (const auto assembled = services_.mediaLibrary->cache().assembledPathOfRef(mediaId))
        co_return assembled;
    if (!ref || !canExtractFrom(*ref))
        co_return std::nullopt;
    // The path can be dereferenced because `canExtractFrom` turns down an absent one.
    const bool exists =
        co_await runOnWorker([path = *ref->lastKnownPath] { return QFileInfo(path).isFile(); });
    co_return exists ? ref->lastKnownPath : std::nullopt;
}

}  // namespace vl
