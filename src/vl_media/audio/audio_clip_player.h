#pragma once

#include "vl_async/scope.h"
#include "vl_media/audio/audio_onset_probe.h"
#include "vl_media/mpv/mpv_player.h"

namespace vl {

// Plays short local audio files, each replacing the one before.
class AudioClipPlayer {
public:
    virtual ~AudioClipPlayer() = default;

    // Answers once the file is opened, not when it ends; cancelled when stopped or replaced before.
    virtual Future<Result<>> play(QString path) = 0;

    virtual void stop() = 0;

    // Opens the sound device, so that the first clip starts without delay.
    virtual void warmUp() = 0;

    virtual void dispose() = 0;
};

class MpvAudioClipPlayer final : public AudioClipPlayer {
public:
    explicit MpvAudioClipPlayer(bool trimLeadingSilence);

    Future<Result<>> play(QString path) override;
    void stop() override;
    void warmUp() override;
    void dispose() override;

private:
    Task<Result<>> runPlay(QString path);
    Task<> runWarmUp();
    Task<Result<>> open(QString path, Duration start);

    std::unique_ptr<MpvAudioOnsetProbe> onsetProbe_;  // only when trimming
    std::unique_ptr<MpvPlayer> player_;
    bool disposed_ = false;
    bool warm_ = false;
    Scope warming_;
    Scope opening_;
};

}  // namespace vl
