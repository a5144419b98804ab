#pragma once

#include "vantrel_player/session/session_core.h"
#include "vl_async/serial_queue.h"

#include <QTimer>

namespace vl {

class SqliteSettingsRepository;

struct PlaybackVolume {
    double level = 1.0;  // 0 to 1; kept while muted
    bool muted = false;

    int percent() const { return qRound(level * 100); }
    double audible() const { return muted ? 0.0 : level; }
    bool isSilent() const { return audible() <= 0; }

    // Unmuting from silence gives half the volume.
    PlaybackVolume toggled() const;

    // Zero mutes, and remembers where the volume was.
    PlaybackVolume withLevel(double newLevel) const;

    bool operator==(const PlaybackVolume&) const = default;
};

// The volume, which is remembered, and the rate, which starts at 1 in every session.
class VolumeRate {
public:
    VolumeRate(SessionCore& core, SqliteSettingsRepository& settings);
    ~VolumeRate();

    Task<> load();

    // For an engine that has just opened the medium.
    void applyVolume();

    PlaybackVolume volume() const { return volume_; }
    void setVolume(double level) { change(volume_.withLevel(level)); }
    void nudgeVolume(double delta) { setVolume(volume_.audible() + delta); }
    void toggleMute() { change(volume_.toggled()); }

    // The rate that the engine has accepted, from 0.1 to 5.
    double rate() const { return rate_; }
    bool canSpeedUp() const;
    bool canSlowDown() const;
    void setRate(double rate);

    // In tenths. Quick steps add up.
    void nudgeRate(int steps);

private:
    int rateTenths() const { return qRound(rate_ * 10); }
    void change(PlaybackVolume next);
    void persistVolume();
    Task<> applyRate(double rate);

    SessionCore& core_;
    SqliteSettingsRepository& settings_;
    PlaybackVolume volume_;
    double rate_ = 1.0;
    QTimer persistSoon_;
    SerialQueue rateChanges_;
};

}  // namespace vl
