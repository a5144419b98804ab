/*
 * Plays one medium after another in an MpvCore and keeps MpvStatus in step with libmpv's reports.
 * A new medium first sheds all that is tied to the last one; then loadMedium runs on the worker,
 * and follow waits for the entry to start before observeMedium subscribes. Entry ids decide which
 * log messages count, observation groups which property reports do. Play and pause change the
 * status at once, ahead of libmpv's own reports.
 */
#include "vl_media/mpv/mpv_player.h"

#include "vl_async/waiting.h"
#include "vl_core/json.h"
#include "vl_core/url.h"
#include "vl_media/mpv/mpv_calls.h"
#include "vl_media/mpv/track_list.h"
#include "vl_media/seconds_text.h"
#include "vl_platform/folders.h"

#include <QFileInfo>

#include <mpv/client.h>

#include <clocale>

namespace vl {
namespace {

QString audioOutput()
{
    const QString chosen = qEnvironmentVariable("VL_AUDIO_OUTPUT");
    return chosen.isEmpty() ? audioOutputDrivers().join(',') : chosen;
}

// "idle" keeps the core alive without a medium, and "keep-open" holds a finished one paused at its
// end instead of unloading it. onEnd, onPause and the "idle-active" handler count on both.
MpvProperties commonOptions()
{
    return {
        {"vo", "null"},
        {"vid", "no"},
        {"ao", audioOutput()},
        {"audio-fallback-to-null", "yes"},
        {"audio-display", "no"},
        {"idle", "yes"},
        {"pause", "yes"},
        {"keep-open", "yes"},
        {"hr-seek", "yes"},
        {"hr-seek-framedrop", "no"},
        // The software renderer cannot turn a picture, so we turn them all.
        {"video-rotate", "no"},

        {"scale", "bilinear"},
        {"dscale", "bilinear"},
        {"dither", "no"},
        {"correct-downscaling", "no"},
        {"linear-downscaling", "no"},
        {"sigmoid-upscaling", "no"},
        {"hdr-compute-peak", "no"},

        {"network-timeout", "5"},
        {"cache", "yes"},
        {"cache-dir", privateTemporaryFolder()},
        {"demuxer-max-bytes", "33554432"},
        {"demuxer-max-back-bytes", "33554432"},
        {"demuxer-lavf-o", "seg_max_retry=5,strict=experimental,allowed_extensions=ALL,"
                           "protocol_whitelist=[udp,rtp,tcp,tls,data,file,http,https,crypto]"},

        // We draw subtitles and controls ourselves, and run no scripts.
        {"sid", "no"},
        {"sub-auto", "no"},
        {"sub-ass", "no"},
        {"sub-visibility", "no"},
        {"secondary-sub-visibility", "no"},
        {"osc", "no"},
        {"osd-level", "0"},
        {"ytdl", "no"},
        {"load-scripts", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
    };
}

// The address under which libmpv takes `source` for what it is: a file called "-" is not stdin.
QString playerAddress(const QString& source)
{
    // A file "-" in the folder /media becomes "/media/-", which can no longer be read as a special
    // name.
    if (const QFileInfo file(source); file.exists())
        return file.absoluteFilePath();
    const QString scheme = schemeOf(source);
    return scheme + source.mid(scheme.size());
}

Result<std::int64_t> loadMedium(mpv_handle* handle, const MpvMedium& medium)
{
    QStringList headerLines;
    for (const auto& [name, value] : medium.headers)
        headerLines.append(headerLine(name, value));
    QStringList audioFiles;
    if (medium.externalAudio && !medium.externalAudio->isEmpty())
        audioFiles.append(playerAddress(*medium.externalAudio));

    // The old medium is stopped before the properties change, or "pause" set to "no" could set it
    // playing again.
    mpv::command(handle, {"stop"});
    // These settings outlast a medium, so each is written even when it is empty. Otherwise the
    // next address would be sent the headers of the last.
    mpv::setList(handle, "http-header-fields", headerLines);
    mpv::setList(handle, "audio-files", audioFiles);
    // On disk the cache has no bound, and would copy a local film whole.
    mpv::setProperty(handle, "cache-on-disk", isHttpUrl(medium.address) ? "yes" : "no");
    mpv::setProperty(handle, "start", medium.start > 0s ? seekText(medium.start) : "none");
    mpv::setProperty(handle, "pause", medium.play ? "no" : "yes");
    return mpv::loadFile(handle, playerAddress(medium.address));
}

}  // namespace

QStringList audioOutputDrivers()
{
    return {"pipewire", "pulse", "alsa"};
}

Result<std::unique_ptr<MpvPlayer>> MpvPlayer::create(MpvSetup setup)
{
    // libmpv refuses any other numeric locale, and QApplication has set the user's.
    static const bool numbersArePlain = std::setlocale(LC_NUMERIC, "C") != nullptr;
    // A null handle thus stands for both failures, the locale's and libmpv's.
    mpv_handle* handle = numbersArePlain ? mpv_create() : nullptr;
    if (!handle)
        return Err(PlaybackFailure("播放内核初始化失败", "mpv_create failed"));
    const MpvProperties title{{"title", setup.title}};
    // Options are applied in this order, so one in setup.options overrides a common one of the
    // same name.
    auto player = std::make_unique<MpvPlayer>(handle, commonOptions() + title + setup.options,
                                              std::move(setup.renderer));
    // Connected before anyone else can listen. Slots run in the order of connection, so
    // startedEntry_ is already up to date when follow's wait looks at it.
    connect(player.get(), &MpvCore::entryStarted, player.get(),
            [self = player.get()](std::int64_t entry) { self->startedEntry_ = entry; });
    // libmpv may still tell of a medium's failure once the next has been asked for, as when it
    // refuses a seek more than once before it gives the medium up. What it logs before the open
    // medium's entry has started is of the medium before it.
    connect(player.get(), &MpvCore::errorReported, player.get(),
            [self = player.get()](QString text) {
                if (self->startedEntry_ >= self->mediumEntry_)
                    emit self->mediumFailed(text);
            });
    return player;
}

Future<Result<>> MpvPlayer::open(MpvMedium medium)
{
    status_ = {.playing = medium.play};
    const Future<Result<>> taken = reopen(std::move(medium));
    // Emitted last, so that a slot which calls play or seek meets a player that is already loading
    // the new medium.
    emit statusChanged();
    return taken;
}

Future<Result<>> MpvPlayer::reopen(MpvMedium medium)
{
    leaveMedium();
    loading_ = true;
    playRequested_ = medium.play;
    const auto entry =
        call([=](mpv_handle* handle) { return loadMedium(handle, medium); }, Err(closedFailure()));
    following_.spawn(follow(entry));
    // The answer runs in requests_, because leaveMedium cancels following_ and must not take the
    // answer to an earlier request with it.
    return requests_.start(
        [entry]() -> Task<Result<>> { co_return (co_await entry).map([](std::int64_t) {}); });
}

// Until the entry has started, what libmpv reports may still be of the medium before it.
Task<> MpvPlayer::follow(Future<Result<std::int64_t>> taken)
{
    const Result<std::int64_t> entry = co_await taken;
    // A refused load starts no entry to wait for. With loading_ cleared, seeks go straight to
    // libmpv again.
    if (!entry) {
        loading_ = false;
        co_return;
    }
    mediumEntry_ = *entry;
    // The entry may have started before its id arrived here, so the condition reads the stored id
    // and does not count on a signal still to come.
    co_await until(this, &MpvCore::entryStarted, [&] { return startedEntry_ >= *entry; });
    observeMedium();
}

void MpvPlayer::leaveMedium()
{
    following_.cancel();
    // Ends the old group and moves on to a fresh number: after group 2, the next medium is
    // observed as group 3.
    unobserve(mediumGroup_++);
    // With entry 3 started, the next is at least 4, so messages are dropped while startedEntry_ is
    // still 3.
    mediumEntry_ = startedEntry_ + 1;  // entries are numbered in the order they are loaded
    loading_ = false;
    hasRun_ = false;
    deferredSeek_.reset();
}

Future<Result<>> MpvPlayer::stop()
{
    leaveMedium();
    status_ = {};
    playRequested_ = false;
    const Future<Result<>> stopped = command({"stop"});
    emit statusChanged();
    return stopped;
}

Future<Result<>> MpvPlayer::play()
{
    // At the end there is nothing left to play, so playback starts over. The seek is queued ahead
    // of the unpausing and clears `ended`, without which onPause would not report playing.
    if (status_.ended)
        seek(0s);
    const Future<Result<>> unpaused = set("pause", "no");
    playRequested_ = true;
    update(status_.playing, true);
    return unpaused;
}

Future<Result<>> MpvPlayer::pause()
{
    const Future<Result<>> paused = set("pause", "yes");
    playRequested_ = false;
    status_.buffering = false;
    update(status_.playing, false);
    return paused;
}

Future<Result<>> MpvPlayer::seek(Duration position)
{
    status_.ended = false;
    // A closed player also takes this way, so that the caller gets the failure from command and
    // not an Ok for a seek that never comes.
    if (!loading_ || isClosed())
        return command({"seek", seekText(position), "absolute+exact"});
    // Only the latest target is kept: seeks to 10 s and then 20 s during loading end in one seek
    // to 20 s.
    deferredSeek_ = position;
    return readyFuture<Result<>>(Ok());
}

Future<QImage> MpvPlayer::screenshot()
{
    // The rotation is read here and copied into the job, as status_ belongs to the calling thread.
    // At 90 degrees a 1920x1080 frame comes out as 1080x1920.
    const QTransform upright = QTransform().rotate(status_.rotation);
    return call([=](mpv_handle* handle) { return mpv::screenshot(handle).transformed(upright); },
                {});
}

template <class T>
void MpvPlayer::update(T& field, T value)
{
    // The field holds its new value before the signal goes out, and an equal value sends none.
    if (std::exchange(field, value) != value)
        emit statusChanged();
}

void MpvPlayer::observeMedium()
{
    const auto onText = [this](const char* name, auto handler) {
        // An unavailable property leaves the status as it was. The handler is copied because it
        // outlives this function, whereas onText is only needed while it runs.
        const auto whenAvailable = [handler](const std::optional<QString>& text) {
            if (text)
                handler(*text);
        };
        observe(name, whenAvailable, mediumGroup_);
    };
    const auto onFlag = [&](const char* name, auto handler) {
        onText(name, [handler](const QString& text) { handler(text == "yes"); });
    };
    const auto onTime = [&](const char* name, auto handler) {
        onText(name, [handler](const QString& text) { handler(fromSeconds(text.toDouble())); });
    };

    onText("track-list", [this](const QString& text) {
        const Json tracks = parseJson(text.toUtf8());
        status_.audioTracks = audioTracksOf(tracks);
        status_.videoTracks = videoTracksOf(tracks);
        status_.rotation = rotationOf(tracks);
        emit tracksChanged();
        emit statusChanged();
    });
    onText("video-params", [this](const QString& text) {
        update(status_.frameSize, frameSizeOf(parseJson(text.toUtf8())));
    });
    onTime("duration", [this](Duration duration) { update(status_.duration, duration); });
    onTime("time-pos", [this](Duration position) { onPosition(position); });
    onFlag("paused-for-cache", [this](bool waiting) { update(status_.buffering, waiting); });
    onFlag("eof-reached", [this](bool ended) { onEnd(ended); });
    onFlag("pause", [this](bool paused) { onPause(paused); });
    onFlag("core-idle", [this](bool idle) { onCoreIdle(idle); });
    // Observation begins after the entry has started, and a medium that ends normally stays
    // loaded, so an idle player here means that the medium was given up. Loading is then over as
    // well.
    onFlag("idle-active", [this](bool idle) {
        loading_ = loading_ && !idle;
        update(status_.failed, idle);
    });
}

void MpvPlayer::onPosition(Duration position)
{
    // The first position shows that the medium is ready. The flag must fall before the seek below,
    // which would otherwise be put off again.
    loading_ = false;
    if (const auto target = std::exchange(deferredSeek_, {})) {
        seek(*target);
        // Reports the target at once: with a seek to 90 s waiting, a first position of 0 is
        // announced as 90 s.
        position = *target;
    }
    status_.position = std::max<Duration>(position, 0s);
    emit positionChanged(*status_.position);
}

// libmpv pauses by itself at the end. The first report may be older than a play request.
void MpvPlayer::onPause(bool paused)
{
    // Until the core has run, a "yes" may date from before the play request and would wrongly show
    // the medium as paused. While no play is requested, pause has already set the status.
    if (playRequested_ && hasRun_)
        update(status_.playing, !paused && !status_.ended);
}

// The core also idles while it loads and while it is paused, which is no buffering.
void MpvPlayer::onCoreIdle(bool idle)
{
    // Once true, this holds until leaveMedium, so idling before the first run is not taken for
    // buffering.
    hasRun_ = hasRun_ || !idle;
    update(status_.buffering, idle && hasRun_ && status_.playing);
}

void MpvPlayer::onEnd(bool ended)
{
    status_.ended = ended;
    if (!ended)
        return;
    status_.buffering = false;
    status_.playing = false;
    // One signal for all three fields, sent before completed so that listeners find the final
    // status.
    emit statusChanged();
    // A paused medium that is moved to its end has ended, but was not played through.
    if (playRequested_)
        emit completed();
}

}  // namespace vl
