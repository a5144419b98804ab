/*
 * Cuts the sound of a cue out of its medium into a clip file, and deletes clips that the book has
 * stopped using. A request goes from `ensure` to `extract`, which works through the inputs that
 * `attemptsFor` lists until one yields a clip. Cuts are held in one map by clip path, so that
 * later requests join a running cut and a deletion can wait for it.
 */
#include "vantrel_player/vocab/vocabulary_cue_audio.h"

#include "vantrel_player/library/media_cache.h"
#include "vantrel_player/vocab/card_files.h"
#include "vl_async/worker.h"
#include "vl_core/text.h"
#include "vl_media/ffmpeg/ffmpeg_locator.h"
#include "vl_platform/files.h"
#include "vl_storage/sqlite_local_storage.h"

#include <QFileInfo>

namespace vl {

using Clip = VocabularyCueAudio::Clip;

QString VocabularyCueAudio::pathFor(const CardContext& context) const
{
    return cueAudioPathFor(folder_, context);
}

std::optional<QString> VocabularyCueAudio::cachedSoundOf(const QString& mediaId) const
{
    const auto companion = cache_.assembledPathOfRef(MediaCache::companionAudioKey(mediaId));
    return companion ? companion : cache_.playableAssembledPathOfRef(mediaId);
}

Future<Clip> VocabularyCueAudio::ensure(const CardContext& context,
                                        const std::optional<QString>& audioLanguage)
{
    // A span from 5 s to 5 s, or a reversed one, holds no sound: it is answered at once and leaves
    // no entry in the map.
    if (context.start >= context.end)
        return readyFuture<Clip>(std::nullopt);
    // Dropping finished cuts lets a failed one be tried again. One that succeeded is found on disk
    // by `extract`.
    std::erase_if(extractions_, [](const auto& entry) { return entry.second.isDone(); });
    const QString path = pathFor(context);
    if (!extractions_.contains(path)) {
        // The language counts only for the call that starts a cut. It is not part of the key, so a
        // call that joins gets the clip already being made.
        const auto language = nonBlank(audioLanguage ? audioLanguage : context.audioLanguage);
        extractions_.emplace(path, scope_.start(extract(context, language)));
    }
    return extractions_.at(path);
}

Future<> VocabularyCueAudio::deleteUnused(std::vector<CardContext> contexts)
{
    return scope_.start(runDelete(std::move(contexts)));
}

Task<Clip> VocabularyCueAudio::extract(CardContext context, std::optional<QString> language)
{
    const QString path = pathFor(context);
    // The size of a missing file is 0, so a missing and an empty clip are both cut anew.
    if (co_await runOnWorker([path] { return QFileInfo(path).size() > 0; }))
        co_return path;
    const QString partial = path + ".part";
    const auto attempts = co_await attemptsFor(
        context.mediaRefId,
        {.start = context.start, .end = context.end, .output = partial, .languageTag = language});
    const auto program = co_await FfmpegLocator().locate();
    if (!program)
        co_return std::nullopt;
    // The attempts share one partial file and so must run in turn. A failed rename counts as a
    // failed attempt, and the next input is tried.
    for (const CueAudioRequest& attempt : attempts) {
        if (co_await CueAudioExtractor(*program).extract(attempt)
            && co_await runOnWorker([=] { return renameOver(partial, path); }))
            co_return path;
    }
    co_return std::nullopt;
}

Task<std::vector<CueAudioRequest>> VocabularyCueAudio::attemptsFor(QString mediaId,
                                                                   CueAudioRequest wanted)
{
    std::vector<CueAudioRequest> attempts;
    const auto ref = (co_await storage_.mediaRefs().findById(mediaId)).value_or(std::nullopt);
    if (!ref)
        co_return attempts;

    // Cue times count from the start of the medium, so a file that begins later needs them
    // shifted: a cue at 62–65 s in a file that starts at 60 s is cut at 2–5 s.
    const auto addFile = [&](const QString& path, Duration offset) {
        CueAudioRequest attempt = wanted;
        attempt.input = path;
        attempt.start -= offset;
        attempt.end -= offset;
        attempts.push_back(attempt);
        if (attempt.languageTag)
            attempts.emplace_back(attempt).languageTag.reset();  // a file's default track will do
    };
    const auto clip = co_await cache_.proxy().cachedClipFor(mediaId, wanted.start, wanted.end);
    if (const auto sound = cachedSoundOf(mediaId))
        addFile(*sound, 0s);
    const QString path = ref->lastKnownPath.value_or("");
    if (co_await runOnWorker([path] { return QFileInfo(path).isFile(); }))
        addFile(path, 0s);
    if (clip)
        addFile(clip->path, clip->start);

    const auto hint = (co_await storage_.mediaRefs().sourceHintOf(mediaId)).value_or(std::nullopt);
    // The online source comes last and is tried once, with its language tag kept.
    if (hint && nonBlank(hint->uri)) {
        wanted.input = hint->uri;
        wanted.referer = hint->referer;
        wanted.userAgent = hint->userAgent;
        attempts.push_back(wanted);
    }
    co_return attempts;
}

Task<> VocabularyCueAudio::runDelete(std::vector<CardContext> contexts)
{
    QSet<QString> unused;
    for (const CardContext& context : contexts) {
        unused << pathFor(context);
        if (const auto cutting = extractions_.find(pathFor(context)); cutting != extractions_.end())
            co_await cutting->second;  // or the clip would appear after its deletion
    }
    // Read after the waits, so that a card added meanwhile keeps its clip. If the book cannot be
    // read, nothing is deleted, as the clips in use are unknown.
    const auto book = co_await storage_.vocabulary().all();
    if (!book)
        co_return;
    for (const WordCard& card : *book) {
        for (const CardContext& context : card.contexts)
            unused.remove(pathFor(context));
    }
    co_await runOnWorker([unused] {
        for (const QString& path : unused)
            QFile::remove(path);
    });
}

}  // namespace vl
