/*
 * Routes what the user does on a cue to the session, the player or something opened over the view.
 * cueActions() hands out callbacks that hold `this`, so this object has to outlive whoever keeps
 * them. Words and phrases differ just in the target they build; both then go through openLookup().
 * Collecting a whole cue runs as a coroutine in scope_.
 */
#include "vantrel_player/player/study/study_links.h"

#include "vantrel_player/player/player_commands.h"
#include "vantrel_player/player/study/word_lookup_sheet.h"
#include "vantrel_player/player/vocabulary_route.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_design/kit.h"

namespace vl {

CueActions StudyLinks::cueActions()
{
    return {
        .onWord = [this](const Cue& cue,
                         const Token& token) { openLookup(cue, WordLookupTarget::word(token)); },
        .onPhrase =
            [this](const Cue& cue, const std::vector<Token>& tokens) {
                openLookup(cue, WordLookupTarget::phrase(tokens));
            },
        .onJump = [this](const Cue& cue, bool autoplay) { commands_.jumpToCue(cue, autoplay); },
        .onCollect = [this](const Cue& cue) { scope_.spawn(collectCue(cue)); },
        .onOpenVocabulary = [this] { openVocabulary(); },
    };
}

void StudyLinks::openLookup(const Cue& cue, const WordLookupTarget& target)
{
    VocabularyCollector& vocabulary = session_.vocabulary();
    // The sheet may call this after openLookup() has returned, so cue and target are copied in.
    // The collector is held by reference and must still exist then.
    const auto collect = [&vocabulary, cue, target](std::optional<QString> snapshot) {
        return vocabulary.collect({.lemma = target.key,
                                   .language = target.language(),
                                   .translationSnapshot = std::move(snapshot)},
                                  cue);
    };
    const bool collected = vocabulary.isCollectedLemma(target.key);
    (new WordLookupSheet(session_.services(), target, collected, collect))->open(view_);
}

void StudyLinks::openVocabulary()
{
    Navigator::of(view_)->push(
        new VocabularyRoute(session_.services(), session_.media().ref.id,
                            std::bind_front(&PlayerCommands::seekTo, &commands_)));
}

// The cue is taken by value, since a reference could dangle while the coroutine waits. Success
// shows nothing here.
Task<> StudyLinks::collectCue(Cue cue)
{
    if (const auto card = co_await session_.vocabulary().collectCue(cue); !card)
        showSnack(view_, card.error().message, SnackKind::Error);
}

}  // namespace vl
