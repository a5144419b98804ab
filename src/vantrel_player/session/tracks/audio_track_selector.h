#pragma once

#include "vantrel_player/session/session_core.h"

namespace vl {

class SqliteSettingsRepository;

// Chooses among a medium's audio tracks: by the learner's preferred language at the start, and by
// the learner's own choice, which becomes that preference.
class AudioTrackSelector {
public:
    // The setting that holds the preferred audio language.
    static constexpr const char* kLanguageKey = "playback.audio_language";

    AudioTrackSelector(SessionCore& core, SqliteSettingsRepository& settings)
        : core_(core), settings_(settings)
    {}

    Task<> load();
    void onState();

    std::optional<QString> selectedAudioTrackId() const;
    Future<> selectAudioTrack(const QString& trackId);

    // The language that is being heard, as far as it is known.
    std::optional<QString> currentAudioLanguage() const;

    // Whether to offer the tracks unasked, which happens once for each medium.
    bool promptAudioTracks() const;
    void acknowledgeAudioTrackPrompt();

    static QString audioTrackLabel(const PlaybackAudioTrack& track);

private:
    QString promptKey() const { return "playback.audio_prompt.v1." + core_.mediaId(); }
    const PlaybackAudioTrack* selected() const;
    Task<> select(QString trackId);

    SessionCore& core_;
    SqliteSettingsRepository& settings_;
    std::optional<QString> preferredLanguage_;
    bool preferenceApplied_ = false;
    bool promptAnswered_ = false;
    Scope scope_;
};

}  // namespace vl
