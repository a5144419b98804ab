/*
 * Declares the engine that joins one mpv player and one video output with the helpers for loop,
 * seek pin, tracks, sound devices and video sync. Public calls become requests to the player,
 * while its signals update the helpers from which `snapshot` is put together. The helpers hold
 * references to one another and to the player, so the order of the members matters.
 */
#pragma once

#include "vl_async/scope.h"
#include "vl_media/engine/audio_devices.h"
#include "vl_media/engine/audio_recovery.h"
#include "vl_media/engine/loop_engine.h"
#include "vl_media/engine/playback_engine.h"
#include "vl_media/engine/seek_pin.h"
#include "vl_media/engine/track_memory.h"
#include "vl_media/engine/video_sync.h"
#include "vl_media/mpv/mpv_player.h"
#include "vl_media/video/video_output.h"

namespace vl {

// How long `open` may take: longer for an http or https address.
Duration openBudgetFor(const QString& address);

// The playback engine on libmpv.
class MpvPlaybackAdapter final : public PlaybackEngine {
public:
    // The engine takes calls at once; the player starts up behind them.
    static Result<std::unique_ptr<PlaybackEngine>> create();

    // `player` was created with `setupFor(*video)`.
    static MpvSetup setupFor(const VideoOutput& video);
    MpvPlaybackAdapter(std::unique_ptr<VideoOutput> video, std::unique_ptr<MpvPlayer> player);

    PlaybackState snapshot() const override;
    // Holds until the player is closed; after that, desync and audio delay are refused.
    bool supportsNativeTuning() const override { return !isDisposed(); }
    std::optional<QString> audioDeviceKey() const override { return devices_.key(); }

    Future<Result<>> setDesync() override;
    Future<Result<>> open(QString address, OpenOptions options) override;
    Future<Result<>> setAudioDelay(Duration delay) override;
    Future<Result<>> setVolume(double level) override;
    Future<Result<>> setAudioTrack(QString id) override;
    Future<Result<>> setVideoTrack(QString id) override;
    Future<Result<>> play() override;
    Future<Result<>> pause() override;
    Future<Result<>> seek(Duration position) override;
    Future<Result<>> setRate(double rate) override;
    Future<Result<>> setLoopRange(std::optional<LoopRange> range) override;
    Future<Result<>> tryRecoverAudio() override;
    Future<Result<QByteArray>> screenshot() override;
    Future<Result<QByteArray>> screenshotPng() override;
    VideoSurface* videoSurface(QWidget* parent) override;
    Future<> dispose() override;

private:
    bool isDisposed() const { return player_->isClosed(); }
    Duration reportedPosition() const;
    void emitState();

    void onPosition(Duration position);
    void onTracks();
    void onError(const QString& text);
    // True when a second opening was started, in which case the failure is not to be told.
    bool openAgainAfterAFirstFailure();

    // The answer of `request`, a failure being named after `label`.
    Task<Result<>> guard(QString label, Future<Result<>> request);

    Task<Result<>> load(MpvMedium medium);
    Task<Result<>> runSetAudioDelay(Duration delay);
    Task<Result<>> runPause();
    // Pins the target while the player seeks and drops the pin on failure; shared by `seek` and
    // the loop's jump.
    Task<Result<>> seekPinned(Duration position);
    Task<> jumpTo(Duration loopStart);
    Task<Result<>> reopenForAudioRecovery();

    // Marks `id` as chosen only once `request` has succeeded and the track is still known.
    // `tracks` must outlive the wait, so it points to a member.
    template <class Track>
    Task<Result<>> selectTrack(TrackMemory<Track>* tracks, QString id, Task<Result<>> request);

    // Declared before the player and so destroyed after it, since the player was set up with this
    // output's renderer.
    std::unique_ptr<VideoOutput> video_;
    std::unique_ptr<MpvPlayer> player_;
    AudioTrackMemory audioTracks_;
    VideoTrackMemory videoTracks_;
    LoopEngine loop_;
    SeekPin pin_;
    // The medium as `open` was asked for it, empty before the first call. Reopening changes a
    // copy, never this.
    std::optional<MpvMedium> opened_;
    // Allows one second opening for each call of `open`, which resets it.
    bool openedAgain_ = false;
    std::optional<Failure> error_;
    double rate_ = 1.0;
    AudioDevices devices_;
    AudioRecovery recovery_;
    VideoSync videoSync_;
    // Declared last and so destroyed first, while the members that its coroutines use still exist.
    Scope scope_;
};

}  // namespace vl
