/*
 * Runs one playback session, from opening the engine to giving it back. startEngine() begins the
 * open, create() builds the session around that engine, and initialize() loads the settings before
 * playback starts with them. From then on, engine reports are gathered into one onState() call on
 * the event loop, which refreshes the shared SessionCore state and passes it to the parts in a
 * fixed order. An engine belongs first to StartedEngine and then to the session, and whichever
 * holds it hands it to engineReleases on destruction.
 */
#include "vantrel_player/session/player_session_controller.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/session/engine_releases.h"
#include "vl_core/text.h"
#include "vl_media/audio/speech_activity_probe.h"
#include "vl_media/engine/mpv_playback_adapter.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl {
namespace {

Task<Result<SpeechActivity>> analyzeSpeech(QString address, Duration start)
{
    return MpvSpeechActivityProbe::analyzeWindow(std::move(address), start,
                                                 AudioSentenceLoop::kWindowLength);
}

std::optional<QString> errorOf(const PlaybackState& state)
{
    return state.error ? std::optional(state.error->message) : std::nullopt;
}

Future<Result<>> load(PlaybackEngine& engine, const OpenedMedia& media,
                      std::optional<Duration> start)
{
    return engine.open(
        media.playableUri,
        {.externalAudio = media.externalAudioUri, .referer = media.referer, .start = start});
}

// Position is left out, since it reaches the screen through positionChanged; an update that only
// moves it then causes no general notification.
bool differBeyondPosition(const PlaybackState& a, const PlaybackState& b)
{
    const auto shown = [](const PlaybackState& s) {
        return std::tie(s.playing, s.buffering, s.duration, s.rate, s.audioTracks, s.videoTracks,
                        s.selectedAudioTrackId, s.selectedVideoTrackId, s.audioOutputIssue);
    };
    return shown(a) != shown(b) || errorOf(a) != errorOf(b);
}

}  // namespace

Task<Result<std::unique_ptr<PlayerSessionController>>>
PlayerSessionController::create(AppServices* services, OpenedMedia media,
                                std::optional<Duration> initialSeek)
{
    auto started = co_await startEngine(services, media, initialSeek);
    co_return co_await create(services, std::move(media), std::move(started));
}

PlayerSessionController::StartedEngine::StartedEngine(AppServices& services,
                                                      std::unique_ptr<PlaybackEngine> engine,
                                                      QString mediaId,
                                                      std::optional<Duration> start,
                                                      Future<Result<>> opened)
    : services(&services),
      engine(std::move(engine)),
      mediaId(std::move(mediaId)),
      start(start),
      opened(std::move(opened))
{}

// Once the session has taken the engine the pointer is empty, and nothing is released here.
PlayerSessionController::StartedEngine::~StartedEngine()
{
    if (engine)
        services->engineReleases->release(std::move(engine), mediaId, 0s);
}

Task<Result<PlayerSessionController::StartedEngine>>
PlayerSessionController::startEngine(AppServices* services, const OpenedMedia& media,
                                     std::optional<Duration> initialSeek)
{
    // Copies what is needed after the waits below, so that nothing later reads through the
    // caller's reference.
    const OpenedMedia medium{.ref = media.ref,
                             .playableUri = media.playableUri,
                             .externalAudioUri = media.externalAudioUri,
                             .referer = media.referer};
    // A given seek wins over the saved position, even when it is 0s.
    const auto start =
        initialSeek
            ? initialSeek
            : co_await ProgressKeeper::resumePosition(services->storage->progress(), medium.ref);
    co_await services->engineReleases->settled();
    // No wait from here until the started engine owns it, so that no cancel drops it unreleased.
    auto engine = MpvPlaybackAdapter::create();
    if (!engine)
        co_return Err(engine.error());
    auto opened = load(**engine, medium, start);
    co_return StartedEngine(*services, std::move(*engine), medium.ref.id, start, std::move(opened));
}

Task<Result<std::unique_ptr<PlayerSessionController>>>
PlayerSessionController::create(AppServices* services, OpenedMedia media,
                                Result<StartedEngine> started, bool whileOpening)
{
    if (!started)
        co_return Err(started.error());
    // From here on the session's destructor gives the engine back, also when initialize() fails.
    std::unique_ptr<PlayerSessionController> session(
        new PlayerSessionController(*services, std::move(started->engine), std::move(media)));
    if (whileOpening)
        session->core_.awaitOpening();
    if (const auto ready = co_await session->initialize(started->start, std::move(started->opened));
        !ready)
        co_return Err(ready.error());
    co_return session;
}

PlayerSessionController::PlayerSessionController(AppServices& services,
                                                 std::unique_ptr<PlaybackEngine> engine,
                                                 OpenedMedia media)
    : services_(services),
      engine_(std::move(engine)),
      core_(*engine_, std::move(media)),
      landing_(core_, [this] { fallBackToStart(); }),
      progress_(core_, services.storage->progress()),
      speech_(core_, seeks_, loopState_, *services.mediaLibrary, analyzeSpeech),
      volumeRate_(core_, services.storage->settings()),
      audioTracks_(core_, services.storage->settings()),
      audioDelay_(core_, services.storage->settings()),
      quality_(core_, services.mediaLibrary->cache().proxy()),
      edits_(core_, timeline_, services.mediaLibrary->tracks().editMarks()),
      subtitles_(core_, timeline_, loops_, edits_, *services.mediaLibrary, *services.ocr),
      editor_(core_, timeline_, loops_, edits_, services.mediaLibrary->tracks()),
      calibrator_(core_, timeline_, loops_, services.storage->subtitles()),
      maskBoard_(core_, services.storage->settings()),
      maskProbe_(core_, maskBoard_, *services.mediaLibrary, *services.ocr, services.frameGrabber),
      aligner_(core_, timeline_, subtitles_, calibrator_, *services.alignment),
      online_(core_, subtitles_, *services.onlineSubtitles, services.storage->subtitles()),
      previews_(core_, seeks_, *services.mediaLibrary, *services.thumbnailStrips),
      vocabulary_(core_, timeline_, audioTracks_, seeks_, previews_, services)
{
    connect(&core_, &SessionCore::changed, this, &PlayerSessionController::changed);
    connect(&core_, &SessionCore::noticePosted, this, &PlayerSessionController::noticePosted);
    connect(&seeks_, &SeekDisplay::positionChanged, this,
            &PlayerSessionController::positionChanged);
    // A real seek makes the resume target irrelevant. The begin() used for a start does not emit
    // this, so it leaves the watch running.
    connect(&seeks_, &SeekDisplay::sought, this, [this] { landing_.cancel(); });
    connect(engine_.get(), &PlaybackEngine::state, this, &PlayerSessionController::scheduleState);
}

PlayerSessionController::~PlayerSessionController()
{
    // Reports stop first, so that none arrives during destruction. The last snapshot goes in
    // before the save, which reads the position from core_, and the engine is moved out last.
    engine_->disconnect(this);
    core_.setState(engine_->snapshot());
    progress_.saveProgress();
    services_.engineReleases->release(std::move(engine_), core_.mediaId(), displayPosition());
}

Future<> PlayerSessionController::takeOpening(OpenedMedia opened)
{
    return subtitles_.takeOpening(std::move(opened));
}

std::vector<CacheSpan> PlayerSessionController::cachedSpans() const
{
    return services_.mediaLibrary->cache().proxy().spansOf(core_.mediaId(), state().duration);
}

Task<Result<>> PlayerSessionController::initialize(std::optional<Duration> start,
                                                   Future<Result<>> opened)
{
    // Of the stored values, only "false" turns this off; a missing or blank one counts as on.
    desync_ =
        nonBlank(co_await services_.storage->settings().readOrNull("playback.desync")) != "false"
        && engine_->supportsNativeTuning();
    co_await volumeRate_.load();
    co_await audioDelay_.load();
    co_await audioTracks_.load();
    co_await maskBoard_.load();
    co_await edits_.refresh();
    if (const auto started = co_await startPlayback(start, std::move(opened)); !started)
        co_return started;

    connect(engine_.get(), &PlaybackEngine::audioDeviceKeys, this,
            [this](const QString& key) { audioDelay_.onAudioDeviceKey(key); });
    // Asks once after connecting, for a key that was reported before there was a listener.
    if (const auto key = engine_->audioDeviceKey())
        audioDelay_.onAudioDeviceKey(*key);
    if (start && isSegmentedManifest(media().playableUri))
        landing_.arm(*start);
    co_return Ok();
}

Task<Result<>> PlayerSessionController::startPlayback(std::optional<Duration> start,
                                                      Future<Result<>> opened)
{
    if (auto loaded = co_await std::move(opened); !loaded)
        co_return loaded;
    if (desync_)
        engine_->setDesync();
    audioDelay_.applyDelay();
    volumeRate_.applyVolume();
    // Set before play(), so that the first reports do not show a position short of the start.
    if (start)
        seeks_.begin(*start);
    core_.watch(engine_->play());
    co_return Ok();
}

void PlayerSessionController::fallBackToStart()
{
    seeks_.begin(0s);
    // Opens the medium again with no start position. startPlayback() also reapplies desync, delay
    // and volume, and does not arm the landing, so this second start is not watched.
    core_.watch(scope_.start(startPlayback(std::nullopt, load(*engine_, media(), std::nullopt))));
}

// The engine also reports from inside its operations. Its state is therefore taken from the event
// loop, so that no part of the session is entered while it is in the middle of a change.
void PlayerSessionController::scheduleState()
{
    // Of several reports before the next turn of the event loop, the first schedules onState() and
    // the rest find the flag set.
    if (!std::exchange(stateScheduled_, true))
        QMetaObject::invokeMethod(this, &PlayerSessionController::onState, Qt::QueuedConnection);
}

void PlayerSessionController::onState()
{
    // Cleared first, so that a report made during the work below schedules another round.
    stateScheduled_ = false;
    // A copy, because setState() replaces what state() answers and the comparisons below need the
    // old values.
    const PlaybackState previous = state();
    core_.setState(engine_->snapshot());

    landing_.onState();
    if (timeline_.onState())
        loops_.followActiveCue();
    // Comes before transport_, which ignores its stop point while a seek target is set: the report
    // that completes a seek can then be checked at once.
    seeks_.onState();
    transport_.onState();
    audioTracks_.onState();
    // The duration is tested first, so a report of 0s does not use up the flag.
    if (state().duration > 0s && !std::exchange(durationSeen_, true))
        onFirstDuration();
    maskProbe_.onState();
    previews_.onState();
    progress_.onState(previous.playing);
    announceTrouble(previous);
    if (differBeyondPosition(previous, state()))
        core_.notify();
}

void PlayerSessionController::onFirstDuration()
{
    // An unknown stored duration differs too. setDuration() comes first, as media().ref is what
    // gets written.
    if (media().ref.duration != state().duration) {
        core_.setDuration(state().duration);
        services_.storage->mediaRefs().upsert(media().ref);
    }
    previews_.takeStrips();
}

void PlayerSessionController::announceTrouble(const PlaybackState& previous)
{
    // Compares with the previous state, so lasting trouble is announced once. An issue that goes
    // away says so, while a cleared error stays silent.
    if (state().audioOutputIssue != previous.audioOutputIssue)
        core_.showNotice(state().audioOutputIssue.value_or("音频已恢复"));
    if (state().error && errorOf(state()) != errorOf(previous))
        core_.showFailure(*state().error);
}

}  // namespace vl
