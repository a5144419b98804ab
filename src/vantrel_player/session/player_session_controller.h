#pragma once

#include "vantrel_player/session/frame_previews.h"
#include "vantrel_player/session/mask/mask_probe_runner.h"
#include "vantrel_player/session/playback/loop_controller.h"
#include "vantrel_player/session/playback/progress_keeper.h"
#include "vantrel_player/session/playback/resume_landing.h"
#include "vantrel_player/session/playback/seek_display.h"
#include "vantrel_player/session/playback/transport.h"
#include "vantrel_player/session/playback/volume_rate.h"
#include "vantrel_player/session/subtitles/online_subtitles.h"
#include "vantrel_player/session/subtitles/subtitle_aligner.h"
#include "vantrel_player/session/subtitles/subtitle_calibrator.h"
#include "vantrel_player/session/subtitles/subtitle_editor.h"
#include "vantrel_player/session/subtitles/subtitle_switcher.h"
#include "vantrel_player/session/tracks/audio_delay_control.h"
#include "vantrel_player/session/tracks/audio_track_selector.h"
#include "vantrel_player/session/tracks/quality_selector.h"
#include "vantrel_player/session/vocabulary_collector.h"
#include "vl_netsource/cache/cache_types.h"

namespace vl {

class AppServices;

// One opened medium in the player: its engine, and the parts that each look after one side of
// playing it. It has no widgets. Destroying it saves the progress and releases the engine, and
// must not happen from inside one of its signals.
class PlayerSessionController : public QObject {
    Q_OBJECT

public:
    // Opens the medium and starts playing: at `initialSeek`, else where the learner left off.
    // A medium that the engine cannot read shows later, as the state's error.
    static Task<Result<std::unique_ptr<PlayerSessionController>>>
    create(AppServices* services, OpenedMedia media, std::optional<Duration> initialSeek = {});

    // An engine that is already loading a medium, so that its first frame need not wait for what
    // the session is made of (its subtitle, above all). One that no session takes is released as
    // a session's engine is.
    struct StartedEngine {
        StartedEngine(AppServices& services, std::unique_ptr<PlaybackEngine> engine,
                      QString mediaId, std::optional<Duration> start, Future<Result<>> opened);
        StartedEngine(StartedEngine&&) = default;
        StartedEngine& operator=(StartedEngine&&) = delete;
        ~StartedEngine();

        AppServices* services;
        std::unique_ptr<PlaybackEngine> engine;
        QString mediaId;
        std::optional<Duration> start;
        Future<Result<>> opened;
    };

    // Starts loading `media` as `create` would, from the medium alone: its track is not needed.
    static Task<Result<StartedEngine>> startEngine(AppServices* services, const OpenedMedia& media,
                                                   std::optional<Duration> initialSeek = {});

    // The session of `media` over an engine started for it. With `whileOpening` it is made from
    // the medium alone while its opening still reads the subtitle, which the opening then hands
    // over (`takeOpening`).
    static Task<Result<std::unique_ptr<PlayerSessionController>>>
    create(AppServices* services, OpenedMedia media, Result<StartedEngine> started,
           bool whileOpening = false);

    // The whole opening of a session made while it ran: its track, cues and notice become the
    // session's as if it had been made with them, unless the learner has chosen a subtitle (or
    // none) meanwhile. Answers once that is done.
    Future<> takeOpening(OpenedMedia opened);
    bool awaitsOpening() const { return core_.awaitsOpening(); }

    ~PlayerSessionController() override;

    AppServices& services() const { return services_; }
    PlaybackEngine& engine() const { return core_.engine(); }
    const OpenedMedia& media() const { return core_.media(); }
    const PlaybackState& state() const { return core_.state(); }
    Duration displayPosition() const { return seeks_.displayPosition(); }
    std::optional<Duration> seekTarget() const { return seeks_.seekTarget(); }

    CueTimeline& timeline() { return timeline_; }
    Transport& transport() { return transport_; }
    LoopController& loops() { return loops_; }
    VolumeRate& volumeRate() { return volumeRate_; }
    AudioTrackSelector& audioTracks() { return audioTracks_; }
    AudioDelayControl& audioDelay() { return audioDelay_; }
    QualitySelector& quality() { return quality_; }
    SubtitleSwitcher& subtitles() { return subtitles_; }
    SubtitleEditor& editor() { return editor_; }
    SubtitleCalibrator& calibrator() { return calibrator_; }
    OcrRunner& ocr() { return subtitles_.ocr(); }
    MaskBoardState& maskBoard() { return maskBoard_; }
    SubtitleAligner& aligner() { return aligner_; }
    OnlineSubtitles& online() { return online_; }
    FramePreviews& previews() { return previews_; }
    VocabularyCollector& vocabulary() { return vocabulary_; }

    // What the cache holds of a streamed title.
    std::vector<CacheSpan> cachedSpans() const;

    // Called now and then: a title that has become one local file may have subtitles to extract.
    void noteCacheProgress() { subtitles_.tryLoadEmbeddedSubtitle(); }

    void showNotice(const QString& text) { core_.showNotice(text); }
    void showError(const QString& text) { core_.showError(text); }

    // For a screen that connects after the first notice was posted.
    const std::optional<Notice>& latestNotice() const { return core_.latestNotice(); }

signals:
    // Anything but the position. The timeline and the vocabulary have finer signals too.
    void changed();

    // The displayed position, many times a second.
    void positionChanged(vl::Duration position);

    void noticePosted(const vl::Notice& notice);

private:
    PlayerSessionController(AppServices& services, std::unique_ptr<PlaybackEngine> engine,
                            OpenedMedia media);

    Task<Result<>> initialize(std::optional<Duration> start, Future<Result<>> opened);
    Task<Result<>> startPlayback(std::optional<Duration> start, Future<Result<>> opened);
    void fallBackToStart();
    void scheduleState();
    void onState();
    void onFirstDuration();
    void announceTrouble(const PlaybackState& previous);

    AppServices& services_;
    std::unique_ptr<PlaybackEngine> engine_;
    SessionCore core_;
    SeekDisplay seeks_{core_};
    CueTimeline timeline_{core_, seeks_};
    ResumeLanding landing_;
    ProgressKeeper progress_;
    LoopState loopState_{core_};
    SpeechSentences speech_;
    LoopController loops_{core_, timeline_, seeks_, loopState_, speech_};
    Transport transport_{core_, timeline_, seeks_, loops_, speech_, landing_};
    VolumeRate volumeRate_;
    AudioTrackSelector audioTracks_;
    AudioDelayControl audioDelay_;
    QualitySelector quality_;
    SessionEdits edits_;
    SubtitleSwitcher subtitles_;
    SubtitleEditor editor_;
    SubtitleCalibrator calibrator_;
    MaskBoardState maskBoard_;
    MaskProbeRunner maskProbe_;
    SubtitleAligner aligner_;
    OnlineSubtitles online_;
    FramePreviews previews_;
    VocabularyCollector vocabulary_;
    bool desync_ = false;
    bool durationSeen_ = false;
    bool stateScheduled_ = false;
    Scope scope_;
};

}  // namespace vl
