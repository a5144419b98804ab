#pragma once

#include "vl_async/scope.h"
#include "vl_media/mpv/mpv_player.h"

namespace vl {

// Replays one stretch of a medium without the main player.
class CueAudioPlayer : public QObject {
    Q_OBJECT

public:
    struct Request {
        QString source;  // a path or an address
        Duration start{};
        Duration end{};
        std::optional<QString> audioLanguage;  // the first track in it is chosen, if any
        HttpHeaders headers;
    };

    // Answers once the stretch is heard. A later `play`, `stop` or `dispose` before that makes it
    // a CancelledFailure.
    virtual Future<Result<>> play(Request request) = 0;

    virtual void stop() = 0;
    virtual void dispose() = 0;

signals:
    // Once for every stretch that played to its end.
    void finished();
};

class MpvCueAudioPlayer final : public CueAudioPlayer {
public:
    Future<Result<>> play(Request request) override;
    void stop() override;
    void dispose() override;

private:
    Result<> ensurePlayer();
    Task<> start(Request request);
    Task<> startPlaying(Request request);
    std::optional<QString> trackIn(const std::optional<QString>& language) const;
    void finish();

    // Stops the player; a `play` that still waits gets `answer`.
    void end(const Result<>& answer);

    std::unique_ptr<MpvPlayer> player_;
    std::optional<Duration> stopAt_;
    bool disposed_ = false;
    Promise<Result<>> started_;
    Scope starting_;
};

}  // namespace vl
