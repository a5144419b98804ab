#pragma once

#include "vl_async/scope.h"
#include "vl_media/engine/playback_state.h"
#include "vl_media/mpv/mpv_core.h"
#include "vl_media/request_headers.h"

namespace vl {

struct MpvSetup {
    QString title;
    MpvProperties options;                   // on top of those that every player has
    std::shared_ptr<RenderThread> renderer;  // none for a hidden player
};

struct MpvMedium {
    QString address;
    std::optional<QString> externalAudio;
    HttpHeaders headers;
    Duration start{};
    bool play = false;
};

// What a player knows of its medium.
struct MpvStatus {
    std::optional<Duration> position;  // absent until the medium is ready
    Duration duration{};
    bool playing = false;
    bool buffering = false;
    bool ended = false;   // playback stands at the end
    bool failed = false;  // the player has given the medium up
    std::vector<PlaybackAudioTrack> audioTracks;
    std::vector<PlaybackVideoTrack> videoTracks;
    QSize frameSize;   // in square pixels, before rotation; empty until known
    int rotation = 0;  // clockwise degrees; libmpv leaves the turning to us

    QSize displaySize() const { return rotation % 180 == 0 ? frameSize : frameSize.transposed(); }
};

// The audio drivers that players may use, in the order they try them unless `VL_AUDIO_OUTPUT` names
// one. SDL's is never among them: its audio state belongs to the whole process, and players that
// open or close their outputs at the same time deadlock or crash in it.
QStringList audioOutputDrivers();

// A libmpv instance with the setup that the main player and the hidden ones share, and the status
// of the medium in it. Nothing of a medium is reported once the next has been asked for.
class MpvPlayer : public MpvCore {
    Q_OBJECT

public:
    static Result<std::unique_ptr<MpvPlayer>> create(MpvSetup setup);

    using MpvCore::MpvCore;

    const MpvStatus& status() const { return status_; }
    // Whether play was asked for since the medium was opened, and not paused since.
    bool playRequested() const { return playRequested_; }

    // Answers once the player has taken the request; a medium that cannot be read fails later.
    Future<Result<>> open(MpvMedium medium);

    // The same for the medium that is open, whose status stands until it is reported anew.
    Future<Result<>> reopen(MpvMedium medium);

    Future<Result<>> stop();
    Future<Result<>> play();
    Future<Result<>> pause();

    // A precise seek. While the medium loads, it is put off until the medium is ready.
    Future<Result<>> seek(Duration position);

    // The current frame, upright; null when there is none.
    Future<QImage> screenshot();

signals:
    void positionChanged(vl::Duration position);
    void tracksChanged();

    // The medium played to its end.
    void completed();

    // Anything but the position changed.
    void statusChanged();

    // A log message that tells of the open medium that it cannot be read, decoded or heard.
    void mediumFailed(const QString& text);

private:
    Task<> follow(Future<Result<std::int64_t>> taken);
    void leaveMedium();
    void observeMedium();
    void onPosition(Duration position);
    void onPause(bool paused);
    void onCoreIdle(bool idle);
    void onEnd(bool ended);

    template <class T>
    void update(T& field, T value);

    MpvStatus status_;
    std::uint64_t mediumGroup_ = 2;  // of the observations; each medium has a new one
    std::int64_t startedEntry_ = 0;
    std::int64_t mediumEntry_ = 1;  // the open medium's, or the least it can be until it is known
    bool loading_ = false;
    bool playRequested_ = false;
    bool hasRun_ = false;  // the core has been busy with this medium
    std::optional<Duration> deferredSeek_;
    Scope following_;
    Scope requests_;
};

}  // namespace vl
