/*
 * Turns the engine's calls into requests to the mpv player, and the player's signals into states
 * for the listener. Coroutines in `scope_` await the player's answers, and `guard` words the
 * failures. A reported position passes the seek pin and then the loop, which may start a jump back
 * to A, before a state goes out. Play, seek and reopening first put the picture back on the
 * sound's clock, then make their request, and then schedule the return to a free-running picture.
 */
#include "vl_media/engine/mpv_playback_adapter.h"

#include "vl_async/waiting.h"
#include "vl_core/url.h"
#include "vl_media/image_bytes.h"
#include "vl_media/seconds_text.h"
#include "vl_media/video/video_surface.h"

namespace vl {
namespace {

constexpr Duration kRestartSettle = 300ms;
constexpr int kPauseAttempts = 3;
constexpr Duration kDelayTolerance = 1ms;
constexpr int kBestQuality = 100;

Future<Result<>> refusal(const QString& message)
{
    return readyFuture<Result<>>(Err(PlaybackFailure(message)));
}

// The player's refusal of a seek, in the user's words. Its second line names an option that
// nobody sets here, and says nothing.
std::optional<QString> failureText(const QString& text)
{
    if (text.startsWith("You can force it with"))
        return std::nullopt;
    if (text.startsWith("Cannot seek in this stream"))
        return "这个视频的来源不支持跳转；不告知长度的在线文件，读完后重新打开即可跳转";
    return text;
}

Task<Result<QByteArray>> encodeFrame(Future<QImage> taken, const char* format, int quality)
{
    const QImage frame = co_await taken;
    if (frame.isNull())
        co_return Err(PlaybackFailure("当前没有可截取的画面"));
    // The lambda copies the pointer `format`, not its text, so the text must outlive the worker's
    // run; the callers pass string literals.
    const auto bytes = co_await runOnWorker([=] { return encodeImage(frame, format, quality); });
    if (!bytes)
        co_return Err(PlaybackFailure("截取当前帧失败"));
    co_return *bytes;
}

}  // namespace

Duration openBudgetFor(const QString& address)
{
    return address.startsWith("http://") || address.startsWith("https://") ? 45s : 15s;
}

Result<std::unique_ptr<PlaybackEngine>> MpvPlaybackAdapter::create()
{
    auto video = std::make_unique<VideoOutput>();
    // The output has to exist first, because the player is set up with its renderer. Moving the
    // unique_ptr afterwards leaves the output at the same address.
    auto player = MpvPlayer::create(setupFor(*video));
    if (!player)
        return Err(player.error());
    return std::make_unique<MpvPlaybackAdapter>(std::move(video), std::move(*player));
}

MpvSetup MpvPlaybackAdapter::setupFor(const VideoOutput& video)
{
    const MpvProperties options{{"hr-seek-framedrop", "yes"}, {"audio-stream-silence", "yes"}};
    return {.title = "VantrelPlayer",
            .options = VideoOutput::playerOptions() + options,
            .renderer = video.renderer()};
}

// The video sync gets the loop, the pin and the recovery by reference and so reads their present
// state whenever it decides. The reopening callback captures `this`, which ties the recovery to
// this very object.
MpvPlaybackAdapter::MpvPlaybackAdapter(std::unique_ptr<VideoOutput> video,
                                       std::unique_ptr<MpvPlayer> player)
    : video_(std::move(video)),
      player_(std::move(player)),
      devices_(*player_),
      recovery_(*player_, devices_, [this] { return reopenForAudioRecovery(); }),
      videoSync_(*player_, loop_, pin_, recovery_)
{
    connect(player_.get(), &MpvPlayer::positionChanged, this, &MpvPlaybackAdapter::onPosition);
    connect(player_.get(), &MpvPlayer::tracksChanged, this, &MpvPlaybackAdapter::onTracks);
    connect(player_.get(), &MpvPlayer::mediumFailed, this, &MpvPlaybackAdapter::onError);
    connect(player_.get(), &MpvPlayer::statusChanged, this, [this] {
        video_->follow(player_->status());
        if (player_->status().failed)
            openAgainAfterAFirstFailure();
        emitState();
    });
    connect(&recovery_, &AudioRecovery::issueChanged, this, &MpvPlaybackAdapter::emitState);
    connect(&devices_, &AudioDevices::keyRefreshed, this, &PlaybackEngine::audioDeviceKeys);
}

PlaybackState MpvPlaybackAdapter::snapshot() const
{
    const MpvStatus& status = player_->status();
    // Rate, error and tracks come from this class, not from the player's status: the rate is the
    // one last asked for, and the tracks outlast moments in which the player lists none.
    return {.position = reportedPosition(),
            .duration = status.duration,
            .playing = status.playing,
            .buffering = status.buffering,
            .rate = rate_,
            .error = error_,
            .audioTracks = audioTracks_.resolve(),
            .selectedAudioTrackId = audioTracks_.resolveSelected(),
            .videoTracks = videoTracks_.resolve(),
            .selectedVideoTrackId = videoTracks_.resolveSelected(),
            .audioOutputIssue = recovery_.issue()};
}

Duration MpvPlaybackAdapter::reportedPosition() const
{
    // The target of a pending seek wins over the player's clock, and an unknown position counts as
    // zero. In a loop with A at 10 s, a clock at 9.9 s is then reported as 10 s, while 9.7 s stays
    // 9.7 s.
    return loop_.settled(pin_.target().value_or(player_->status().position.value_or(0s)));
}

void MpvPlaybackAdapter::emitState()
{
    // The recovery and unfinished coroutines can still get here after the player has closed;
    // nothing is published then.
    if (!isDisposed())
        emit state(snapshot());
}

void MpvPlaybackAdapter::onPosition(Duration position)
{
    // A report from before the seek must not reach the loop. After a jump from B at 20 s to A at 5
    // s, a late report of 20 s is dropped here and cannot start a second jump.
    if (!pin_.accept(position, !player_->status().playing))
        return;
    if (const auto loopStart = loop_.seekTargetFor(position))
        scope_.spawn(jumpTo(*loopStart));
    emitState();
}

void MpvPlaybackAdapter::onTracks()
{
    // No state is emitted here; the new lists go out with the next one.
    audioTracks_.remember(player_->status().audioTracks);
    videoTracks_.remember(player_->status().videoTracks);
}

void MpvPlaybackAdapter::onError(const QString& text)
{
    const std::optional<QString> failure = failureText(text);
    if (!failure)
        return;
    // A lost sound device is told as `audioOutputIssue`, so the error is cleared: an error without
    // a duration would make the medium count as unplayable. Any other failure becomes the error
    // only if no second opening was started.
    if (recovery_.markAudioIssue(*failure))
        error_.reset();
    else if (!openAgainAfterAFirstFailure())
        error_ = PlaybackFailure(*failure);
    emitState();
}

// A stream that fails before it has played may open at a second reading: a server may have broken
// off the first, and a film whose index lies at its end cannot be read from its start where the
// server tells neither its length nor ranges, but the stream proxy has read it whole by the time
// the player gives up, and then answers ranges. Such a medium is opened once more, where it was to
// start, and the failure is told only when that fails too.
bool MpvPlaybackAdapter::openAgainAfterAFirstFailure()
{
    // A position beyond the start means that the medium has played. With a start of 60 s, a
    // failure at 0 s is tried again, but one at 75 s is not.
    if (!opened_ || openedAgain_ || !isHttpUrl(opened_->address)
        || reportedPosition() > opened_->start)
        return false;
    // Set before the player is called, so that a failure signalled from within that call cannot
    // start yet another opening.
    openedAgain_ = true;
    error_.reset();
    MpvMedium medium = *opened_;
    medium.play = player_->playRequested();  // the session may have asked for it meanwhile
    (void)player_->open(medium);
    return true;
}

// The label and the request are taken by value because they have to live in the coroutine until
// the answer comes.
Task<Result<>> MpvPlaybackAdapter::guard(QString label, Future<Result<>> request)
{
    const Result<> outcome = co_await request;
    // Once the player has closed, its answer no longer counts, not even a success.
    if (isDisposed())
        co_return Err(MpvCore::closedFailure());
    // The label becomes the message, as in "跳转失败" for "跳转", while the player's own cause is passed
    // on.
    if (!outcome)
        co_return Err(PlaybackFailure(label + "失败", outcome.error().cause));
    co_return Ok();
}

Future<Result<>> MpvPlaybackAdapter::setDesync()
{
    if (!supportsNativeTuning())
        return refusal("当前平台不支持调整音画同步策略");
    return scope_.start([this]() -> Task<Result<>> {
        if (!co_await videoSync_.enableDesync())
            co_return Err(PlaybackFailure("设置音画同步策略失败"));
        co_return Ok();
    });
}

Future<Result<>> MpvPlaybackAdapter::open(QString address, OpenOptions options)
{
    // What belongs to the medium before goes first. A pin left over would report the old target as
    // the new position, and a recovery still running could reopen the medium. Rate, volume and
    // audio delay are left alone.
    loop_.clear();
    pin_.clear();
    error_.reset();
    openedAgain_ = false;
    recovery_.reset();
    audioTracks_.clear();
    videoTracks_.clear();
    videoSync_.followAudio();
    opened_ = {.address = address,
               .externalAudio = options.externalAudio,
               .headers = withBrowserAgent(refererHeaders(options.referer)),
               .start = options.start.value_or(0s)};
    return scope_.start(load(*opened_));
}

Task<Result<>> MpvPlaybackAdapter::load(MpvMedium medium)
{
    const Duration budget = openBudgetFor(medium.address);
    // Track numbers belong to one medium, so a number chosen for the last one must not select a
    // track in this one.
    player_->set("aid", "auto");
    player_->set("vid", "auto");
    // There are two layers of result: the outer one is empty when the time ran out, the inner one
    // holds the player's answer.
    const auto opened = co_await withTimeout(guard("打开媒体", player_->open(medium)), budget);
    if (!opened) {
        // Gives up the request, which might otherwise still succeed after the failure has been
        // told.
        player_->stop();
        co_return Err(PlaybackFailure(
            QString("打开超时：%1 秒没有响应，检查网络或换个源").arg(wholeSeconds(budget))));
    }
    // Runs after a refusal by the player too; only the timeout leaves before it.
    devices_.refresh();
    co_return *opened;
}

Future<Result<>> MpvPlaybackAdapter::setAudioDelay(Duration delay)
{
    if (!supportsNativeTuning())
        return refusal("当前平台不支持调整音频延迟");
    return scope_.start(runSetAudioDelay(delay));
}

Task<Result<>> MpvPlaybackAdapter::runSetAudioDelay(Duration delay)
{
    const QString wanted = secondsText(delay);
    // Queued together, so that a later delay cannot come between the two.
    const Future<Result<>> written = player_->set("audio-delay", wanted);
    const Future<QString> read = player_->get("audio-delay");
    if (const Result<> outcome = co_await guard("设置音频延迟", written); !outcome)
        co_return outcome;

    bool parsed = false;
    const double readBack = (co_await read).toDouble(&parsed);
    // Compares with the text that was sent, not with `delay`, so rounding in `secondsText` does
    // not count as a difference. For a wanted 0.25, a reading of 0.2504 passes and 0.252 fails. An
    // answer that is no number fails as well.
    if (parsed && abs(fromSeconds(readBack - wanted.toDouble())) <= kDelayTolerance)
        co_return Ok();
    co_return Err(PlaybackFailure(
        "播放器没有接受音频延迟设置",
        "set=" + wanted + " readBack=" + (parsed ? QString::number(readBack) : "null")));
}

Future<Result<>> MpvPlaybackAdapter::setVolume(double level)
{
    // The player counts in percent: 0.5 becomes "50", and 1.4 is clamped and becomes "100".
    const QString percent = QString::number(std::clamp(level, 0.0, 1.0) * 100);
    return scope_.start(guard("设置音量", player_->set("volume", percent)));
}

Future<Result<>> MpvPlaybackAdapter::setAudioTrack(QString id)
{
    // The search covers remembered tracks too, so a choice from the menu is accepted while the
    // player lists none for a moment.
    if (!audioTracks_.find(id))
        return refusal("找不到音轨 #" + id);
    return scope_.start(selectTrack(&audioTracks_, id, guard("切换音轨", player_->set("aid", id))));
}

Future<Result<>> MpvPlaybackAdapter::setVideoTrack(QString id)
{
    if (!videoTracks_.find(id))
        return refusal("找不到清晰度档位 #" + id);
    return scope_.start(
        selectTrack(&videoTracks_, id, guard("切换清晰度", player_->set("vid", id))));
}

template <class Track>
Task<Result<>> MpvPlaybackAdapter::selectTrack(TrackMemory<Track>* tracks, QString id,
                                               Task<Result<>> request)
{
    const Result<> outcome = co_await request;
    // Looks the track up again after the wait: an `open` in between has cleared the memory, and
    // the old number must not show as chosen for the new medium.
    if (outcome && tracks->find(id)) {
        tracks->select(id);
        emitState();
    }
    co_return outcome;
}

Future<Result<>> MpvPlaybackAdapter::play()
{
    // Read before the request below, which changes what the player reports.
    const bool restarts = !player_->status().playing;
    if (restarts)
        videoSync_.followAudio();
    // After the end, the pin shows zero at once instead of the end position. Otherwise a pin that
    // rested during the pause gets a new second to arrive.
    if (player_->status().ended)
        pin_.set(0s);
    else
        pin_.resume();
    const Future<Result<>> playing = scope_.start(guard("播放", player_->play()));
    // Has to follow the play request, since the resync is scheduled only while the player counts
    // as playing.
    if (restarts)
        videoSync_.resyncAfterRestart(kRestartSettle);
    // Each play is an occasion to look for a sound device again. The answer to the caller does not
    // wait for it.
    recovery_.tryRecover();
    return playing;
}

Future<Result<>> MpvPlaybackAdapter::pause()
{
    return scope_.start(runPause());
}

Task<Result<>> MpvPlaybackAdapter::runPause()
{
    for (int attempt = 0; attempt < kPauseAttempts; ++attempt) {
        // Write and reading are queued together, before any wait, so that the reading tells of
        // this very write.
        const Future<Result<>> paused = player_->pause();
        const Future<QString> readBack = player_->get("pause");
        // Only a clear "no" leads to another attempt; any other reading, even an empty one, counts
        // as paused.
        const Result<> outcome = co_await guard("暂停", paused);
        // A play request that came meanwhile has the last word.
        if (!outcome || co_await readBack != "no" || player_->status().playing)
            co_return outcome;
    }
    // Reached after three readings of "no" with no play request in between.
    co_return Err(PlaybackFailure("暂停没有落到播放内核", "pause 读回不是 yes"));
}

Future<Result<>> MpvPlaybackAdapter::seek(Duration position)
{
    if (position < 0s)
        return refusal("跳转位置不能为负");
    videoSync_.followAudio();
    const Future<Result<>> sought = scope_.start(seekPinned(position));
    // Needs no settling time: the wait for alignment takes no reading while the pin is set or the
    // clock has not moved.
    videoSync_.resyncAfterRestart(0s);
    return sought;
}

Task<Result<>> MpvPlaybackAdapter::seekPinned(Duration position)
{
    // Pinned before the request, so that the target is reported from now on. On a seek from 10 s
    // to 50 s, reports near 10 s are held off until the player arrives or a second has passed.
    pin_.set(position);
    const Result<> outcome = co_await guard("跳转", player_->seek(position));
    // Without this the failed target would still be reported until the pin runs out.
    if (!outcome)
        pin_.clear();
    co_return outcome;
}

Task<> MpvPlaybackAdapter::jumpTo(Duration loopStart)
{
    // Nobody holds the result of a loop's jump, so a failure is shown through the state. Unlike
    // `seek`, the jump leaves the video sync alone, and a free-running picture stays free across
    // the wrap.
    if (const Result<> jumped = co_await seekPinned(loopStart); !jumped) {
        error_ = jumped.error();
        emitState();
    }
}

Future<Result<>> MpvPlaybackAdapter::setRate(double rate)
{
    // Written as a negation so that NaN is refused too.
    if (!(rate > 0))
        return refusal("播放速率必须大于 0");
    const auto applied =
        scope_.start(guard("设置速率", player_->set("speed", QString::number(rate))));
    // The new rate is reported without waiting for the player. An unchanged rate is still sent,
    // but emits no state.
    if (std::exchange(rate_, rate) != rate)
        emitState();
    return applied;
}

Future<Result<>> MpvPlaybackAdapter::setLoopRange(std::optional<LoopRange> range)
{
    // `LoopEngine` would swap reversed points; here they are refused, and the loop set before
    // stays in force.
    if (range && range->end <= range->start)
        return refusal("B 点必须晚于 A 点");
    if (range) {
        loop_.setRange(range->start, range->end);
        // Comes after `setRange`, because it frees the picture only when it finds an active loop.
        videoSync_.freeIfLooping();
    } else {
        loop_.clear();
        videoSync_.followAudio();
    }
    return readyFuture<Result<>>(Ok());
}

Future<Result<>> MpvPlaybackAdapter::tryRecoverAudio()
{
    return recovery_.tryRecover();
}

// The rate and the audio delay are the player's own, and outlast the medium.
Task<Result<>> MpvPlaybackAdapter::reopenForAudioRecovery()
{
    if (!opened_)
        co_return Ok();
    MpvMedium medium = *opened_;
    // Read before the pin is cleared: if a seek to 90 s is still settling while the clock says 10
    // s, the medium reopens at 90 s.
    medium.start = reportedPosition();
    medium.play = player_->status().playing;
    pin_.clear();
    videoSync_.followAudio();
    // Keeps the learner's audio track across the reopening; without a choice the player picks one.
    player_->set("aid", audioTracks_.resolveSelected().value_or("auto"));
    const Result<> outcome = co_await guard("重开媒体以恢复音频", player_->reopen(medium));
    videoSync_.resyncAfterRestart(kRestartSettle);
    co_return outcome;
}

Future<Result<QByteArray>> MpvPlaybackAdapter::screenshot()
{
    return scope_.start(encodeFrame(player_->screenshot(), "JPEG", kBestQuality));
}

Future<Result<QByteArray>> MpvPlaybackAdapter::screenshotPng()
{
    return scope_.start(encodeFrame(player_->screenshot(), "PNG", -1));
}

VideoSurface* MpvPlaybackAdapter::videoSurface(QWidget* parent)
{
    return new VideoSurface(*video_, parent);
}

Future<> MpvPlaybackAdapter::dispose()
{
    // Closing comes first, because resetting the recovery may signal a change, and `emitState`
    // asks the player whether it is closed.
    const Future<> closed = player_->close();
    recovery_.reset();
    video_->setPlaying(false);
    return closed;
}

}  // namespace vl
