/*
 * Plays one cue at a time and remembers its key, so that asking for the same cue again stops it.
 * `toggle` ends what is playing and hands the new cue to `play`, which tries the clip first and
 * then the span of the medium that `sourceOf` finds. Failures come back as results whose text is
 * meant for the learner.
 */
#include "vantrel_player/vocab/vocabulary_cue_player.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/session/tracks/audio_track_selector.h"
#include "vantrel_player/vocab/card_files.h"
#include "vantrel_player/vocab/vocabulary_cue_audio.h"
#include "vl_async/worker.h"
#include "vl_core/text.h"
#include "vl_netsource/netdrive/net_drive_service.h"
#include "vl_storage/sqlite_local_storage.h"

#include <filesystem>

namespace vl {
namespace {

HttpHeaders headersOf(const MediaSourceHint& hint)
{
    HttpHeaders headers = refererHeaders(nonBlank(hint.referer));
    if (const auto agent = nonBlank(hint.userAgent))
        headers.append({"User-Agent", *agent});
    return headers;
}

Result<> checkFile(const QString& path)
{
    // With an error code, `exists` does not throw: it answers false both for an absent file and
    // for one that cannot be examined, and only the second sets `error`. The two get different
    // messages.
    std::error_code error;
    if (std::filesystem::exists(path.toStdString(), error))
        return Ok();
    return Err(PlaybackFailure(error ? "原片暂时读不到，无法回放这句台词"
                                     : "原片已移走，无法回放这句台词"));
}

}  // namespace

VocabularyCuePlayer::VocabularyCuePlayer(AppServices& services) : services_(services)
{
    connect(&player_, &CueAudioPlayer::finished, this, [this] {
        // Cleared before the signal, so that a listener that asks `isPlaying` is already told no.
        currentKey_.reset();
        emit finished();
    });
}

Task<Result<>> VocabularyCuePlayer::toggle(CardContext context)
{
    // Asked before `stop`, which clears the key; asked later, the answer would be no and the cue
    // would start again.
    const bool wasPlaying = isPlaying(context);
    stop();
    if (wasPlaying)
        co_return Ok();
    const Result<> played = co_await play(context);
    if (played)
        currentKey_ = vocabularyCueKey(context);
    co_return played;
}

bool VocabularyCuePlayer::isPlaying(const CardContext& context) const
{
    return currentKey_ == vocabularyCueKey(context);
}

void VocabularyCuePlayer::stop()
{
    player_.stop();
    currentKey_.reset();
}

Task<Result<>> VocabularyCuePlayer::play(CardContext context)
{
    std::optional<QString> language = context.audioLanguage;
    if (!language)
        language = nonBlank(
            co_await services_.storage->settings().readOrNull(AudioTrackSelector::kLanguageKey));

    // A clip starts at its own zero, so only its length is given: a cue at 62–65 s ends at 3 s.
    if (const auto clip = co_await services_.vocabularyCueAudio->ensure(context, language)) {
        const Result<> played =
            co_await player_.play({.source = *clip, .end = context.end - context.start});
        // A cancelled cue must not start again from the medium. After another failure the medium
        // is still tried.
        if (played || played.error().is<CancelledFailure>())
            co_return played;
    }

    auto request = co_await sourceOf(context.mediaRefId);
    if (!request)
        co_return Err(request.error());
    request->start = context.start;
    request->end = context.end;
    request->audioLanguage = language;
    co_return co_await player_.play(*request);
}

Task<Result<CueAudioPlayer::Request>> VocabularyCuePlayer::sourceOf(QString mediaId)
{
    // This comes before the record is looked up, so a cached sound plays even when the record is
    // gone.
    if (const auto sound = services_.vocabularyCueAudio->cachedSoundOf(mediaId))
        co_return CueAudioPlayer::Request{.source = *sound};
    SqliteMediaRefRepository& media = services_.storage->mediaRefs();
    const auto ref = (co_await media.findById(mediaId)).value_or(std::nullopt);
    if (!ref)
        co_return Err(PlaybackFailure("这句台词的片源记录已不存在"));
    const QString path = ref->lastKnownPath.value_or("");
    if (path.isEmpty())
        co_return Err(PlaybackFailure("这句台词找不到片源"));

    // Net drive references share the field with file paths, so they are picked out before the path
    // is checked on disk.
    if (NetDriveFileRef::parse(path)) {
        const auto stream = co_await services_.netDrive->resolve(path);
        if (!stream)
            co_return Err(stream.error());
        co_return CueAudioPlayer::Request{.source = *stream};
    }
    if (ref->isOnline()) {
        const auto hint = (co_await media.sourceHintOf(mediaId)).value_or(std::nullopt);
        if (hint && nonBlank(hint->uri))
            co_return CueAudioPlayer::Request{.source = hint->uri, .headers = headersOf(*hint)};
    } else if (const auto there = co_await runOnWorker([path] { return checkFile(path); });
               !there) {
        co_return Err(there.error());
    }
    co_return CueAudioPlayer::Request{.source = path};
}

}  // namespace vl
