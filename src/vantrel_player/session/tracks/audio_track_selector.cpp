/*
 * Picks the audio track in the learner's preferred language and carries out the learner's own
 * choice of track. load() reads the preference, and onState() acts on it once tracks are known.
 * select() makes an explicit choice, which replaces the preference if the track's language is
 * known. preferenceApplied_ joins the two: after either has set it, the automatic choice is over.
 */
#include "vantrel_player/session/tracks/audio_track_selector.h"

#include "vantrel_player/app/language_names.h"
#include "vantrel_player/session/tracks/track_switch.h"
#include "vl_core/text.h"
#include "vl_storage/settings_repository.h"

namespace vl {
namespace {

std::optional<QString> knownLanguageOf(const PlaybackAudioTrack& track)
{
    const auto language = nonBlank(track.language);
    // "und" is the standard code for an undetermined language, so it counts as none and never
    // becomes the preference.
    return language && language->toLower() != "und" ? language : std::nullopt;
}

// By name too, so that "en" is "eng".
bool speaks(const PlaybackAudioTrack& track, const QString& wanted)
{
    const auto language = nonBlank(track.language);
    return language
           && (language->compare(wanted, Qt::CaseInsensitive) == 0
               || languageDisplayName(language) == languageDisplayName(wanted));
}

}  // namespace

Task<> AudioTrackSelector::load()
{
    preferredLanguage_ = nonBlank(co_await settings_.readOrNull(kLanguageKey));
    promptAnswered_ = nonBlank(co_await settings_.readOrNull(promptKey())).has_value();
}

void AudioTrackSelector::onState()
{
    const auto& tracks = core_.state().audioTracks;
    // The exchange comes last, so states that arrive before the preference or the tracks do not
    // use up the single attempt.
    if (!preferredLanguage_ || tracks.empty() || std::exchange(preferenceApplied_, true))
        return;
    const auto preferred = std::ranges::find_if(
        tracks, [&](const auto& track) { return speaks(track, *preferredLanguage_); });
    // Goes straight to the engine rather than through select(), so it shows no switching notice
    // and does not rewrite the preference.
    if (tracks.size() > 1 && preferred != tracks.end() && !speaks(*selected(), *preferredLanguage_))
        core_.watch(core_.engine().setAudioTrack(preferred->id));
}

std::optional<QString> AudioTrackSelector::selectedAudioTrackId() const
{
    return selected() ? std::optional(selected()->id) : std::nullopt;
}

Future<> AudioTrackSelector::selectAudioTrack(const QString& trackId)
{
    return trackId == core_.state().selectedAudioTrackId ? readyFuture()
                                                         : scope_.start(select(trackId));
}

std::optional<QString> AudioTrackSelector::currentAudioLanguage() const
{
    const auto language = selected() ? knownLanguageOf(*selected()) : std::nullopt;
    return language ? language : preferredLanguage_;
}

bool AudioTrackSelector::promptAudioTracks() const
{
    return core_.state().audioTracks.size() > 1 && !promptAnswered_;
}

void AudioTrackSelector::acknowledgeAudioTrackPrompt()
{
    // Written on the first call only; later ones find the flag set.
    if (!std::exchange(promptAnswered_, true))
        settings_.write(promptKey(), "1");
}

QString AudioTrackSelector::audioTrackLabel(const PlaybackAudioTrack& track)
{
    QString name = languageDisplayName(track.language);
    const auto title = nonBlank(track.title);
    // A title that merely repeats the language name is not shown twice. Without a language, the
    // title stands alone.
    if (!title || title == name)
        return name;
    return track.language ? name + " · " + *title : *title;
}

const PlaybackAudioTrack* AudioTrackSelector::selected() const
{
    return resolveTrackSelection(core_.state().audioTracks, core_.state().selectedAudioTrackId);
}

Task<> AudioTrackSelector::select(QString trackId)
{
    // Set before the wait, so that a state arriving during the switch cannot put the preferred
    // language over this choice.
    preferenceApplied_ = true;
    if (!co_await switchTrack(&core_, [&] { return core_.engine().setAudioTrack(trackId); }, 600ms))
        co_return;

    const auto tracks = core_.state().audioTracks;
    const auto track = std::ranges::find(tracks, trackId, &PlaybackAudioTrack::id);
    // A track that is no longer listed is named by its id, and the preference stays as it was.
    if (track == tracks.end())
        co_return core_.showNotice("已切换音轨：音轨 #" + trackId);
    if (const auto language = knownLanguageOf(*track)) {
        preferredLanguage_ = language;
        settings_.write(kLanguageKey, *language);
    }
    core_.showNotice("已切换音轨：" + audioTrackLabel(*track));
}

}  // namespace vl
