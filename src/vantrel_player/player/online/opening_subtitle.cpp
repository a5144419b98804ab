/*
 * Picks one online subtitle for an opening film and attaches it, unless something already there
 * should stay. The embedded subtitle is tried first, because the later check looks at the track
 * that this may have put on the timeline. pickOpeningSubtitle only ranks the candidates;
 * loadOpeningSubtitles guards the learner's edits and the present track.
 */
#include "vantrel_player/player/online/opening_subtitle.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/language_preferences.h"
#include "vantrel_player/app/language_settings.h"
#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/library/ids.h"
#include "vantrel_player/library/media_library.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_core/subtitle_track_naming.h"

namespace vl {
namespace {

constexpr int kRankOfNeitherLanguage = 3;

// A track that comes from no online provider stays. An online one stays only if the candidate
// offers just that same language: an "en" track holds against "en" but gives way to "en" with
// "zh".
bool keepsItsPlace(const SubtitleTrack& track, const SubtitleCandidate& candidate)
{
    if (onlineSubtitleProvider(track.sourceUri.value_or(QString())).isEmpty())
        return true;
    QStringList languages;
    for (const QString& language : candidate.effectiveLanguages()) {
        // Languages that are not recognised drop out before the count, so one known and one
        // unknown count as a single language.
        if (const auto canonical = canonicalSubtitleLanguage(language))
            languages.append(*canonical);
    }
    return languages.size() == 1 && languages.first() == canonicalSubtitleLanguage(track.language);
}

}  // namespace

std::optional<SubtitleCandidate>
pickOpeningSubtitle(const std::vector<SubtitleCandidate>& candidates,
                    const QString& learningLanguage, const QString& userLanguage)
{
    // The smallest tuple wins, compared from left to right: language rank, then the one marked
    // best, then the higher confidence, then fewer languages. Negation turns confidences 9 and 7
    // into -9 and -7, which puts 9 first.
    const auto order = [&](const SubtitleCandidate& candidate) {
        const QStringList languages = candidate.effectiveLanguages();
        return std::tuple(subtitlePreferenceRank(languages, learningLanguage, userLanguage),
                          !candidate.isBest, -candidate.matchConfidence, languages.size());
    };
    const auto first = std::ranges::min_element(candidates, {}, order);
    // The test for an empty list must come first, as the second one dereferences the result. If
    // even the lowest rank is that of neither language, no candidate fits.
    if (first == candidates.end() || std::get<0>(order(*first)) == kRankOfNeitherLanguage)
        return std::nullopt;

    // A copy, so that a missing label can be filled in from the language names without touching
    // the caller's list.
    SubtitleCandidate best = *first;
    if (best.label.isEmpty()) {
        QStringList names;
        for (const QString& language : best.effectiveLanguages())
            names.append(subtitleLanguageName(language));
        best.label = names.join(" + ");
    }
    return best;
}

Task<> loadOpeningSubtitles(PlayerSessionController* session,
                            std::vector<SubtitleCandidate> candidates)
{
    co_await session->subtitles().tryLoadEmbeddedSubtitle();
    const AppServices& services = session->services();
    const auto best = pickOpeningSubtitle(candidates, services.languages->learningLanguage(),
                                          services.languages->userLanguage());
    if (!best)
        co_return;

    // The candidate would take the sidecar slot, and with it the learner's edits.
    const QString mediaId = session->media().ref.id;
    const SubtitleEdits edits =
        co_await services.mediaLibrary->tracks().editMarks().subtitleEdits(mediaId);
    // Read after the last wait before the decision, so it is the track in place at that moment.
    const auto& track = session->timeline().track();
    if (edits.contains(sidecarTrackId(mediaId))
        || (track && (edits.contains(track->id) || keepsItsPlace(*track, *best))))
        co_return;

    const auto attached =
        co_await session->subtitles().attachSubtitleFromUrl(best->url, best->label, best->language);
    // Only the one pick is tried: a failure is reported and shown, and no other candidate follows.
    if (!attached) {
        reportFailure(attached.error(), "subtitle_auto");
        session->showError("最佳字幕加载失败：" + attached.error().message);
    }
}

}  // namespace vl
