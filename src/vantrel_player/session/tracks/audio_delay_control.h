#pragma once

#include "vantrel_player/session/session_core.h"
#include "vantrel_player/session/tracks/audio_delay.h"
#include "vl_async/serial_queue.h"

namespace vl {

class SqliteSettingsRepository;

// Keeps the sound in step with the picture on outputs that lag, such as Bluetooth headphones. The
// delay follows the output device, and is remembered for each.
class AudioDelayControl {
public:
    AudioDelayControl(SessionCore& core, SqliteSettingsRepository& settings)
        : core_(core), settings_(settings)
    {}

    Task<> load();

    // For an engine that has just opened the medium.
    void applyDelay();

    void onAudioDeviceKey(const QString& key);

    // Whole milliseconds, at most a second either way. Positive holds the sound back.
    Duration audioDelay() const { return std::chrono::milliseconds(delayMs_); }
    void setAudioDelay(Duration delay);
    void nudgeAudioDelay(int steps);

    const std::optional<AudioDelayCalibration>& audioCalibration() const { return calibration_; }
    void startAudioDelayCalibration();
    void reportAudioDelay(bool audioLate);
    void acceptAudioDelayCalibration();
    void cancelAudioDelayCalibration();

private:
    // Only a delay that the learner has chosen is remembered, and only its refusal is shown.
    enum class Origin { Learner, Automatic };

    void continueCalibration(std::optional<AudioDelayCalibration> next, int ms, Origin origin);
    Task<> apply(std::int64_t ms, Origin origin);
    void remember();

    SessionCore& core_;
    SqliteSettingsRepository& settings_;
    int delayMs_ = 0;
    AudioDelayByDevice byDevice_;
    std::optional<QString> deviceKey_;
    std::optional<AudioDelayCalibration> calibration_;
    SerialQueue changes_;
};

}  // namespace vl
