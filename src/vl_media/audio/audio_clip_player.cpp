/*
 * Plays clips through one mpv player that is made at the first opening and then reused. Playing
 * and warming up both go through `open`, each in its own scope, so a clip can cancel a warm-up
 * without the reverse. With trimming on, the probe is asked first and the clip starts where its
 * sound begins.
 */
#include "vl_media/audio/audio_clip_player.h"

#include "vl_async/waiting.h"
#include "vl_core/wav.h"
#include "vl_platform/files.h"
#include "vl_platform/folders.h"

namespace vl {
namespace {

Result<QString> writeSilentClip()
{
    constexpr int kRate = 48000;
    // Two bytes for each 16-bit sample: 48000 * 200 ms / 1 s is 9600 samples, so 19200 bytes.
    constexpr qsizetype kBytes = 2 * (kRate * 200ms / 1s);
    QString path = privateTemporaryFolder() + "/vantrel_pronunciation_silence_200ms.wav";
    return writeFileAtomically(path, monoWavOf(QByteArray(kBytes, '\0'), kRate)).map([&] {
        return path;
    });
}

}  // namespace

MpvAudioClipPlayer::MpvAudioClipPlayer(bool trimLeadingSilence)
    : onsetProbe_(trimLeadingSilence ? std::make_unique<MpvAudioOnsetProbe>() : nullptr)
{}

Future<Result<>> MpvAudioClipPlayer::play(QString path)
{
    warming_.cancel();  // its silence must not replace the clip
    opening_.cancel();  // nor must an earlier clip that is slower to open
    return opening_.start(runPlay(std::move(path)));
}

Task<Result<>> MpvAudioClipPlayer::runPlay(QString path)
{
    const Duration start = onsetProbe_ ? co_await onsetProbe_->leadingSilence(path) : 0s;
    const Result<> opened = co_await open(path, start);
    // Looked at before `opened`, since a disposal during the waits should be reported as such and
    // not as an unreadable clip.
    if (disposed_)
        co_return Err(PlaybackFailure("发音播放器已释放"));
    if (!opened)
        co_return Err(PlaybackFailure("读音播放失败", opened.error().cause));
    co_return Ok();
}

Task<Result<>> MpvAudioClipPlayer::open(QString path, Duration start)
{
    if (disposed_)
        co_return Err(MpvCore::closedFailure());
    if (!player_) {
        auto created = MpvPlayer::create({.title = "VantrelPlayer pronunciation"});
        if (!created)
            co_return Err(created.error());
        player_ = std::move(*created);
    }
    player_->open({.address = path, .start = start, .play = true});
    const MpvStatus& status = player_->status();
    const auto isDecided = [&] {
        return !status.audioTracks.empty() || status.failed || !status.playing;
    };
    if (!co_await until(player_.get(), &MpvPlayer::statusChanged, isDecided) || status.failed)
        co_return Err(PlaybackFailure("打开媒体失败", "the clip cannot be read"));
    // Set by a real clip as well as by the silence, so `warmUp` has nothing left to do after
    // either.
    warm_ = true;
    co_return Ok();
}

void MpvAudioClipPlayer::stop()
{
    opening_.cancel();
    if (player_)
        player_->stop();
}

void MpvAudioClipPlayer::warmUp()
{
    // Not while a clip is opening: both use the same player, and the silence would replace the
    // clip.
    if (!disposed_ && !warm_ && !warming_.isRunning() && !opening_.isRunning())
        warming_.spawn(runWarmUp());
}

Task<> MpvAudioClipPlayer::runWarmUp()
{
    if (const Result<QString> path = co_await runOnWorker(&writeSilentClip))
        co_await open(*path, 0s);
}

void MpvAudioClipPlayer::dispose()
{
    disposed_ = true;
    if (onsetProbe_)
        onsetProbe_->dispose();
    player_.reset();
}

}  // namespace vl
