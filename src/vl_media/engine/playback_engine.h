#pragma once

#include "vl_async/future.h"
#include "vl_media/engine/playback_state.h"

#include <QObject>

class QWidget;

namespace vl {

class VideoSurface;

struct LoopRange {
    Duration start{};
    Duration end{};

    bool operator==(const LoopRange&) const = default;
};

// The one door through which the learner's medium is played. Operations start when they are called,
// whether or not anybody awaits them, may overlap, and reach the player in the order of the calls.
// They fail with a PlaybackFailure, which leaves the engine usable.
class PlaybackEngine : public QObject {
    Q_OBJECT

public:
    struct OpenOptions {
        std::optional<QString> externalAudio;
        std::optional<QString> referer;
        std::optional<Duration> start;
    };

    virtual PlaybackState snapshot() const = 0;

    // Whether the audio delay, desync mode and the pause read-back work.
    virtual bool supportsNativeTuning() const = 0;

    // Names the set of audio outputs, whatever profile each device is in.
    virtual std::optional<QString> audioDeviceKey() const = 0;

    // From now on a playing loop lets the picture run free of the sound, so it wraps smoothly.
    virtual Future<Result<>> setDesync() = 0;

    // Loads a medium, paused, and forgets the loop, error and tracks of the one before. Answers
    // once the player has taken the request: a medium that cannot be read shows as the state's
    // `error` afterwards. A seek that comes before the medium is ready waits for it.
    virtual Future<Result<>> open(QString address, OpenOptions options) = 0;

    // Positive holds the sound back. Lasts across `open`.
    virtual Future<Result<>> setAudioDelay(Duration delay) = 0;

    virtual Future<Result<>> setVolume(double level) = 0;  // clamped to 0..1
    virtual Future<Result<>> setAudioTrack(QString id) = 0;
    virtual Future<Result<>> setVideoTrack(QString id) = 0;
    virtual Future<Result<>> play() = 0;  // from the start, once the medium has ended
    virtual Future<Result<>> pause() = 0;
    virtual Future<Result<>> seek(Duration position) = 0;
    virtual Future<Result<>> setRate(double rate) = 0;

    // Playback that leaves the range jumps to its start. Nothing ends the loop.
    virtual Future<Result<>> setLoopRange(std::optional<LoopRange> range) = 0;

    virtual Future<Result<>> tryRecoverAudio() = 0;

    // The current frame at the video's own size, as JPEG or PNG.
    virtual Future<Result<QByteArray>> screenshot() = 0;
    virtual Future<Result<QByteArray>> screenshotPng() = 0;

    // A new widget that shows the picture, owned by `parent`. One is shown at a time; either of
    // engine and widget may outlive the other.
    virtual VideoSurface* videoSurface(QWidget* parent) = 0;

    // Ends the engine at once and answers when the player has gone. Destruction does the same.
    virtual Future<> dispose() = 0;

signals:
    // On every change, also from inside an operation. Consecutive states may be equal.
    void state(const vl::PlaybackState& state);

    // After every successful look at the devices, whether or not the key changed.
    void audioDeviceKeys(const QString& key);
};

}  // namespace vl
