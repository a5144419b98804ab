/*
 * Sends the audio delay to the engine, stores it per output device and runs the calibration.
 * Changes pass through changes_, so they are made one after another, and apply() alters delayMs_
 * only once the engine has accepted the value. calibration_ moves on at once, without waiting for
 * the engine. load() fills delayMs_ without touching the engine; applyDelay() hands it over.
 */
#include "vantrel_player/session/tracks/audio_delay_control.h"

#include "vl_storage/settings_repository.h"

namespace vl {
namespace {

constexpr const char* kByDeviceKey = "playback.audio_delay_by_device";
constexpr const char* kLastDelayKey = "playback.audio_delay_ms";

}  // namespace

Task<> AudioDelayControl::load()
{
    byDevice_ = AudioDelayByDevice::decode(
        (co_await settings_.readOrNull(kByDeviceKey)).value_or(QString()));
    const auto legacyMs =
        (co_await settings_.readOrNull(kLastDelayKey)).value_or(QString()).trimmed().toLongLong();
    deviceKey_ = core_.engine().audioDeviceKey();
    delayMs_ = initialAudioDelayMs(byDevice_, deviceKey_, AudioDelayByDevice::clampMs(legacyMs));
    // With no entries, a delay other than zero can only be the old single one, and the device is
    // known. Storing it now gives that device its entry.
    if (byDevice_.isEmpty() && delayMs_ != 0)
        remember();
}

void AudioDelayControl::applyDelay()
{
    changes_.run([this]() -> Task<> {
        // If the engine refuses, the field falls back to zero, while the stored delay stays for
        // another time.
        if (delayMs_ != 0 && !co_await core_.engine().setAudioDelay(audioDelay()))
            delayMs_ = 0;
    });
}

void AudioDelayControl::onAudioDeviceKey(const QString& key)
{
    // The key is taken over even during calibration, so that the delay found is stored for the
    // device now in use. Only the automatic change is skipped then.
    const auto previous = std::exchange(deviceKey_, key);
    if (previous == key || calibration_)
        return;
    // Decided in turn, once the changes asked for before are made: the learner's delay may still
    // be on its way to the engine as the device becomes known.
    changes_.run([this, first = !previous, key]() -> Task<> {
        // A delay set before any device was known belongs to the first one.
        if (first && byDevice_.isEmpty() && delayMs_ != 0)
            co_await apply(delayMs_, Origin::Learner);
        else
            co_await apply(byDevice_.valueFor(key).value_or(0), Origin::Automatic);
    });
}

void AudioDelayControl::setAudioDelay(Duration delay)
{
    changes_.run(apply(wholeMilliseconds(delay), Origin::Learner));
}

void AudioDelayControl::nudgeAudioDelay(int steps)
{
    // The sum is made when its turn comes, not when asked for: two quick single steps from 0 give
    // 25 and then 50.
    changes_.run(
        [this, steps] { return apply(delayMs_ + steps * kAudioDelayStepMs, Origin::Learner); });
}

void AudioDelayControl::startAudioDelayCalibration()
{
    const AudioDelayCalibration first{.previousMs = delayMs_};
    if (!calibration_)
        continueCalibration(first, first.probeMs, Origin::Automatic);
}

void AudioDelayControl::reportAudioDelay(bool audioLate)
{
    if (!calibration_)
        return;
    // If the first probe, -500, is heard as late, the range becomes -1000 to -500 and the next
    // probe -750.
    const AudioDelayCalibration next =
        audioLate ? calibration_->tooLate() : calibration_->tooEarly();
    // Probes are automatic, so they leave the device's entry alone; the final value counts as the
    // learner's and is stored.
    if (next.isSettled())
        continueCalibration(std::nullopt, next.settledMs(), Origin::Learner);
    else
        continueCalibration(next, next.probeMs, Origin::Automatic);
}

void AudioDelayControl::acceptAudioDelayCalibration()
{
    if (calibration_)
        continueCalibration(std::nullopt, calibration_->probeMs, Origin::Learner);
}

void AudioDelayControl::cancelAudioDelayCalibration()
{
    if (calibration_)
        continueCalibration(std::nullopt, calibration_->previousMs, Origin::Automatic);
}

void AudioDelayControl::continueCalibration(std::optional<AudioDelayCalibration> next, int ms,
                                            Origin origin)
{
    calibration_ = next;
    changes_.run(apply(ms, origin));
    core_.notify();
}

Task<> AudioDelayControl::apply(std::int64_t ms, Origin origin)
{
    const int wanted = AudioDelayByDevice::clampMs(ms);
    // An unchanged delay skips the engine but is still stored below, as when the learner accepts
    // the probe that is already playing.
    if (wanted != delayMs_) {
        const auto applied =
            co_await core_.engine().setAudioDelay(std::chrono::milliseconds(wanted));
        if (!applied && origin == Origin::Learner)
            core_.showFailure(applied.error());
        if (!applied)
            co_return;
        delayMs_ = wanted;
    }
    if (origin == Origin::Learner)
        remember();
    else
        settings_.write(kLastDelayKey, QString::number(delayMs_));
    core_.notify();
}

void AudioDelayControl::remember()
{
    settings_.write(kLastDelayKey, QString::number(delayMs_));
    if (!deviceKey_)
        return;
    // Zero removes the entry, since a device without one gets zero in any case.
    byDevice_ =
        delayMs_ == 0 ? byDevice_.without(*deviceKey_) : byDevice_.withValue(*deviceKey_, delayMs_);
    settings_.write(kByDeviceKey, byDevice_.encode());
}

}  // namespace vl
