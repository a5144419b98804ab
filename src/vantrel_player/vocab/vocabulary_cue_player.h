#pragma once

#include "vl_core/entities/word_card.h"
#include "vl_media/audio/cue_audio_player.h"

namespace vl {

class AppServices;

// Replays the cue of a card's context: from its clip or, without one, from its medium.
class VocabularyCuePlayer : public QObject {
    Q_OBJECT

public:
    explicit VocabularyCuePlayer(AppServices& services);

    // Stops the cue when it is the one playing; else answers once it is heard. One at a time.
    Task<Result<>> toggle(CardContext context);

    bool isPlaying(const CardContext& context) const;
    void stop();

signals:
    // A cue has played to its end.
    void finished();

private:
    Task<Result<>> play(CardContext context);
    Task<Result<CueAudioPlayer::Request>> sourceOf(QString mediaId);

    AppServices& services_;
    MpvCueAudioPlayer player_;
    std::optional<QString> currentKey_;
};

}  // namespace vl
