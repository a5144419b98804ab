/*
 * Runs the learner's actions on cards as coroutines that call the services and show failures over
 * the page. The id of the word being pronounced and the key of the cue being prepared are the
 * state that views query; each change to them is followed by soundsChanged. Pronunciation and cue
 * preparation have scopes of their own, so stopping one leaves the other, and any removal or
 * mastery change, running.
 */
#include "vantrel_player/vocab/card_actions.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/vocab/card_files.h"
#include "vantrel_player/vocab/vocabulary_cue_audio.h"
#include "vl_design/kit.h"
#include "vl_pronunciation/pronunciation_service.h"
#include "vl_vocab/vocabulary_service.h"

namespace vl {

CardActions::CardActions(AppServices& services, const QWidget& page)
    : services_(services), page_(page), cuePlayer_(services)
{
    connect(&cuePlayer_, &VocabularyCuePlayer::finished, this, &CardActions::soundsChanged);
}

CardActions::~CardActions()
{
    // The service is shared through AppServices, so it is stopped only if a word from this object
    // is under way.
    if (pronouncingCardId_)
        services_.pronunciation->stop();
}

void CardActions::setMastery(const WordCard& card, MasteryLevel level)
{
    scope_.spawn([this, id = card.id, level]() -> Task<> {
        succeeded(co_await services_.vocabulary->markMastery(id, level));
    });
}

void CardActions::remove(const WordCard& card)
{
    scope_.spawn(runRemove(card));
}

void CardActions::pronounce(const WordCard& card)
{
    pronouncing_.restart(runPronounce(card));
}

void CardActions::toggleCue(const CardContext& context)
{
    if (!preparingCueKey_)
        preparing_.spawn(runToggleCue(context));
}

void CardActions::stopPronouncing()
{
    pronouncing_.cancel();
    if (std::exchange(pronouncingCardId_, std::nullopt))
        services_.pronunciation->stop();
    emit soundsChanged();
}

bool CardActions::isPreparing(const CardContext& context) const
{
    // An empty optional equals no key. Contexts with the same medium, start and end share a key,
    // so all of them count as preparing.
    return preparingCueKey_ == vocabularyCueKey(context);
}

void CardActions::stopCue()
{
    preparing_.cancel();
    preparingCueKey_.reset();
    cuePlayer_.stop();
    emit soundsChanged();
}

// Takes the card by value, because the caller's reference may be gone by the time the question is
// answered.
Task<> CardActions::runRemove(WordCard card)
{
    const bool confirmed =
        co_await confirm(&page_, {.title = "移出生词本？",
                                  .text = "「" + card.lemma + "」及其上下文快照会被删除。",
                                  .yes = "移出",
                                  .destructive = true});
    // Nothing is removed without a yes, and the sounds and clips below are left alone if the
    // removal fails.
    if (!confirmed || !succeeded(co_await services_.vocabulary->remove(card.id)))
        co_return;
    const auto isHeard = [this](const CardContext& context) {
        return isPlaying(context) || isPreparing(context);
    };
    // The cue must stop before its clip may be deleted.
    if (std::ranges::any_of(card.contexts, isHeard))
        stopCue();
    services_.vocabularyCueAudio->deleteUnused(card.contexts);
}

Task<> CardActions::runPronounce(WordCard card)
{
    pronouncingCardId_ = card.id;
    emit soundsChanged();
    const auto spoken = co_await services_.pronunciation->play(card.lemma, PronunciationAccent::Us);
    pronouncingCardId_.reset();
    emit soundsChanged();
    // A cancelled request is the learner's own doing, or gave way to another, and is not reported
    // as an error.
    if (!spoken && !spoken.error().is<CancelledFailure>())
        showSnack(&page_, "没有取到读音，请检查网络后重试", SnackKind::Error);
}

Task<> CardActions::runToggleCue(CardContext context)
{
    preparingCueKey_ = vocabularyCueKey(context);
    emit soundsChanged();
    // Called for its error message; the key is cleared whether or not the toggle succeeds.
    succeeded(co_await cuePlayer_.toggle(context));
    preparingCueKey_.reset();
    emit soundsChanged();
}

bool CardActions::succeeded(const Result<>& result) const
{
    if (!result && !result.error().is<CancelledFailure>())
        showSnack(&page_, result.error().message, SnackKind::Error);
    return result.has_value();
}

}  // namespace vl
