#pragma once

#include "vl_async/scope.h"
#include "vl_media/audio/audio_clip_player.h"
#include "vl_pronunciation/pronunciation_source.h"

namespace vl {

class SqliteSettingsRepository;

// Speaks words. Only the newest request is heard: a later `play`, `stop` or `dispose` ends an
// earlier one with a CancelledFailure, which callers do not show.
class PronunciationService {
public:
    static Task<std::unique_ptr<PronunciationService>>
    create(std::unique_ptr<AudioClipPlayer> clipPlayer, SqliteSettingsRepository* settings,
           std::unique_ptr<PronunciationSource> source);

    // Answers once the sound starts. `fallbackWord` is tried when `word` has no audio; when
    // neither has, the failure is that of `word`.
    Future<Result<>> play(const QString& word, PronunciationAccent accent,
                          const QString& fallbackWord = {});

    void stop();
    void warmUp();
    void dispose();

    // Whether a word is spoken as soon as it is looked up.
    bool autoPlay() const { return autoPlay_; }
    Future<Result<>> setAutoPlay(bool enabled);

private:
    PronunciationService(std::unique_ptr<AudioClipPlayer> clipPlayer,
                         SqliteSettingsRepository& settings,
                         std::unique_ptr<PronunciationSource> source, bool autoPlay);

    Task<Result<>> speak(QString word, PronunciationAccent accent, QString fallbackWord);

    std::unique_ptr<AudioClipPlayer> clipPlayer_;
    SqliteSettingsRepository& settings_;
    std::unique_ptr<PronunciationSource> source_;
    bool autoPlay_;
    Scope speaking_;
};

}  // namespace vl
