/*
 * Plays one stretch at a time on a player of its own, made on first use and kept until disposal.
 * `play` checks the request, ends the stretch before it and spawns `start`, which answers
 * `started_` once the position is near the requested start. From then on the player's signals end
 * the stretch through `finish`. A set `stopAt_` means that a stretch is under way.
 */
#include "vl_media/audio/cue_audio_player.h"

#include "vl_async/waiting.h"
#include "vl_media/language_codes.h"

namespace vl {
namespace {

// Covers the whole start: opening, choosing the track and reaching the position.
constexpr Duration kStartLimit = 15s;
constexpr Duration kNearStart = 2s;

}  // namespace

Future<Result<>> MpvCueAudioPlayer::play(Request request)
{
    const auto refusal = [](const char* message, const QString& cause = {}) {
        return readyFuture<Result<>>(Err(PlaybackFailure(message, cause)));
    };
    if (disposed_)
        return refusal("台词播放器已释放");
    if (request.source.trimmed().isEmpty())
        return refusal("这句台词没有可用的片源");
    if (request.start >= request.end)
        return refusal("这句台词没有有效的时间范围");
    if (const Result<> ready = ensurePlayer(); !ready)
        return refusal("台词音频播放失败", ready.error().cause);

    // Must come before the new promise: it answers the earlier `play` as cancelled through the old
    // `started_`, and clears the old `stopAt_`.
    stop();
    started_ = {};
    stopAt_ = request.end;
    starting_.spawn(start(std::move(request)));
    return started_.future();
}

Result<> MpvCueAudioPlayer::ensurePlayer()
{
    if (player_)
        return Ok();
    auto created = MpvPlayer::create({.title = "VantrelPlayer cue"});
    if (!created)
        return Err(created.error());
    player_ = std::move(*created);
    connect(player_.get(), &MpvPlayer::completed, this, &MpvCueAudioPlayer::finish);
    connect(player_.get(), &MpvPlayer::positionChanged, this, [this](Duration position) {
        if (stopAt_ && position >= *stopAt_)
            finish();
    });
    connect(player_.get(), &MpvPlayer::errorReported, this, [this](const QString& text) {
        // Only an error before the answer fails the request; later ones leave the stretch running.
        if (!started_.isDone())
            end(Err(PlaybackFailure("这句台词取不到原片上的这一段，稍后再点", text)));
    });
    return Ok();
}

Task<> MpvCueAudioPlayer::start(Request request)
{
    if (co_await withTimeout(startPlaying(std::move(request)), kStartLimit))
        started_.resolve(Ok());
    else
        end(Err(PlaybackFailure("这句台词还在缓冲，稍等一会儿再点")));
}

// Paused until the track is chosen, so that no word is heard in the wrong language.
Task<> MpvCueAudioPlayer::startPlaying(Request request)
{
    const MpvStatus& status = player_->status();
    // The player is reused, so the track chosen for an earlier cue has to be undone before the
    // next medium opens.
    player_->set("aid", "auto");
    player_->open({.address = request.source,
                   .headers = withBrowserAgent(request.headers),
                   .start = request.start});
    co_await until(player_.get(), &MpvPlayer::tracksChanged,
                   [&] { return !status.audioTracks.empty(); });
    if (const auto track = trackIn(request.audioLanguage)) {
        player_->set("aid", *track);
        player_->seek(request.start);
    }
    player_->play();
    co_await until(player_.get(), &MpvPlayer::positionChanged, [&] {
        // The position may still be unknown or far off. For a start at 60 s, anything from 58 s to
        // 62 s counts as arrived.
        return status.position && abs(*status.position - request.start) <= kNearStart;
    });
}

std::optional<QString> MpvCueAudioPlayer::trackIn(const std::optional<QString>& language) const
{
    // A missing language can give an empty key. It matches no track, so that mpv's own choice
    // stays.
    const QString key = cueLanguageKey(language);
    for (const PlaybackAudioTrack& track : player_->status().audioTracks) {
        if (!key.isEmpty() && cueLanguageKey(track.language) == key)
            return track.id;
    }
    return std::nullopt;
}

void MpvCueAudioPlayer::finish()
{
    // The end of the medium and a position past `stopAt_` can both lead here. `end` clears
    // `stopAt_`, so the second call returns and `finished` is emitted once per stretch.
    if (!stopAt_)
        return;
    end(Ok());
    emit finished();
}

void MpvCueAudioPlayer::end(const Result<>& answer)
{
    started_.resolve(answer);
    starting_.cancel();
    stopAt_.reset();
    if (player_)
        player_->stop();
}

void MpvCueAudioPlayer::stop()
{
    end(Err(CancelledFailure("Cancelled")));
}

void MpvCueAudioPlayer::dispose()
{
    // Before `disposed_` and the reset, so that a waiting `play` is answered and the player is
    // stopped while it still exists.
    stop();
    disposed_ = true;
    player_.reset();
}

}  // namespace vl
