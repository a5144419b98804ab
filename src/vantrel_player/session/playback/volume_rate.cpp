/*
 * Keeps volume and rate and passes changes to the engine. Volume takes effect first and is written
 * after a short delay, so a drag costs one write; rate changes queue up and count only once the
 * engine has accepted them.
 */
#include "vantrel_player/session/playback/volume_rate.h"

#include "vl_core/text.h"
#include "vl_storage/settings_repository.h"

#include <cmath>

namespace vl {
namespace {

constexpr const char* kVolumeKey = "playback.volume";
constexpr const char* kMutedKey = "playback.muted";
constexpr auto kPersistDelay = 400ms;
constexpr int kSlowestTenths = 1;
constexpr int kFastestTenths = 50;

}  // namespace

PlaybackVolume PlaybackVolume::toggled() const
{
    return {.level = muted && level <= 0 ? 0.5 : level, .muted = !muted};
}

PlaybackVolume PlaybackVolume::withLevel(double newLevel) const
{
    constexpr double kSilence = 1e-9;  // steps of 0.05 do not add up to exactly zero
    if (newLevel < kSilence)
        return {.level = level, .muted = true};
    // Leaves `muted` false, so raising the level unmutes. A nudge of 0.05 while muted starts from
    // an audible 0 and gives 0.05, not the kept level.
    return {.level = std::min(newLevel, 1.0)};
}

VolumeRate::VolumeRate(SessionCore& core, SqliteSettingsRepository& settings)
    : core_(core), settings_(settings)
{
    persistSoon_.setSingleShot(true);
    persistSoon_.callOnTimeout([this] { persistVolume(); });
}

VolumeRate::~VolumeRate()
{
    // A change within the last 400ms has not been written yet.
    if (persistSoon_.isActive())
        persistVolume();
}

Task<> VolumeRate::load()
{
    bool isNumber = false;
    const double level =
        (co_await settings_.readOrNull(kVolumeKey)).value_or(QString()).toDouble(&isNumber);
    // Missing or unreadable text gives full volume. NaN is refused by hand because clamp would let
    // it through.
    volume_.level = isNumber && !std::isnan(level) ? std::clamp(level, 0.0, 1.0) : 1.0;
    volume_.muted = nonBlank(co_await settings_.readOrNull(kMutedKey)) == "true";
}

void VolumeRate::applyVolume()
{
    // Skips the call for full, unmuted volume, which a new engine is taken to have.
    if (volume_ != PlaybackVolume())
        core_.watch(core_.engine().setVolume(volume_.audible()));
}

bool VolumeRate::canSpeedUp() const
{
    return rateTenths() < kFastestTenths;
}

bool VolumeRate::canSlowDown() const
{
    return rateTenths() > kSlowestTenths;
}

void VolumeRate::setRate(double rate)
{
    rateChanges_.run(applyRate(rate));
}

void VolumeRate::nudgeRate(int steps)
{
    // The sum is made when its turn comes: from 1.0, two quick steps of 1 give 1.1 and then 1.2,
    // where sums made now would give 1.1 twice.
    rateChanges_.run([this, steps] { return applyRate((rateTenths() + steps) / 10.0); });
}

void VolumeRate::change(PlaybackVolume next)
{
    if (next == volume_)
        return;
    volume_ = next;
    core_.watch(core_.engine().setVolume(volume_.audible()));
    persistSoon_.start(kPersistDelay);
    core_.notify();
}

void VolumeRate::persistVolume()
{
    settings_.write(kVolumeKey, QString::number(volume_.level, 'f', 2));
    settings_.write(kMutedKey, volume_.muted ? "true" : "false");
}

Task<> VolumeRate::applyRate(double rate)
{
    rate = std::clamp(rate, kSlowestTenths / 10.0, kFastestTenths / 10.0);
    if (rate != rate_ && core_.succeeded(co_await core_.engine().setRate(rate)))
        rate_ = rate;
    // Runs after a refusal too, when rate_ still holds the accepted rate.
    core_.notify();
}

}  // namespace vl
