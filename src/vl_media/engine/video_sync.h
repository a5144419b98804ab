#pragma once

#include "vl_async/scope.h"
#include "vl_core/time.h"

namespace vl {

class AudioRecovery;
class LoopEngine;
class MpvPlayer;
class SeekPin;

// Decides whether the picture follows the sound. In desync mode it runs free while a loop plays,
// so that the jumps do not stutter; after any other restart it follows until the two are aligned.
class VideoSync {
public:
    VideoSync(MpvPlayer& player, const LoopEngine& loop, const SeekPin& pin,
              const AudioRecovery& recovery);

    // Switches desync mode on for good. False when the player does not take the setting.
    Task<bool> enableDesync();

    // Frees the picture now, if a loop plays in desync mode.
    void freeIfLooping();

    // Ties the picture to the sound, and gives up a pending `resyncAfterRestart`.
    void followAudio();

    // Frees the picture again once it is seen aligned, at the earliest after `settle`.
    void resyncAfterRestart(Duration settle);

private:
    bool wantsDesync() const;
    Future<Result<>> write(const QString& value);
    Task<> resync(Duration settle);
    Task<bool> waitAvAligned(Duration settle);
    Task<std::optional<double>> readAvSync();

    MpvPlayer& player_;
    const LoopEngine& loop_;
    const SeekPin& pin_;
    const AudioRecovery& recovery_;
    bool desyncMode_ = false;
    Scope resyncing_;
};

}  // namespace vl
