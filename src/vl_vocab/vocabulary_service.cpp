/*
 * Stands between callers and the card repository. Reads and watching go straight through, while
 * every change passes through one serial queue, so that collecting can load a card, alter it and
 * save it as one step. A change that bypassed the queue could be overwritten by a card loaded
 * earlier.
 */
#include "vl_vocab/vocabulary_service.h"

namespace vl {
namespace {

std::vector<CardContext> withNewest(const CardContext& newest,
                                    const std::vector<CardContext>& older)
{
    // The new context goes in first, so an older one of the same cue loses to it. With a limit of
    // 3, adding D to A, B, C keeps D, A, B; adding a new B keeps B, A, C.
    std::vector<CardContext> kept{newest};
    for (const CardContext& context : older) {
        const auto isSameCue = [&](const CardContext& other) {
            return other.mediaRefId == context.mediaRefId && other.start == context.start;
        };
        if (kept.size() < VocabularyService::kMaxContexts && std::ranges::none_of(kept, isSameCue))
            kept.push_back(context);
    }
    return kept;
}

}  // namespace

VocabularyService::IdFactory VocabularyService::defaultIdFactory()
{
    // The counter lives in the closure, so ids made within one clock tick still differ. A copy of
    // the factory counts on by itself.
    return [counter = 0]() mutable {
        return QString("%1_%2").arg(currentTime().time_since_epoch().count()).arg(counter++);
    };
}

VocabularyService::VocabularyService(SqliteVocabularyRepository& repository, IdFactory idFactory)
    : repository_(repository), idFactory_(std::move(idFactory))
{}

void VocabularyService::watch(QObject* context,
                              const SqliteVocabularyRepository::Listener& listener)
{
    repository_.watchAll(context, listener);
}

Future<Result<std::vector<WordCard>>> VocabularyService::all()
{
    return repository_.all();
}

Future<Result<WordCard>> VocabularyService::collect(const QString& lemma, const QString& language,
                                                    const CardContext& context)
{
    return changes_.run(addContext(lemma, language, context));
}

Future<Result<>> VocabularyService::remove(const QString& cardId)
{
    // The id is captured by value, as the queue may run this after the caller's string is gone.
    return changes_.run([this, cardId] { return repository_.remove(cardId); });
}

Future<Result<>> VocabularyService::markMastery(const QString& cardId, MasteryLevel level)
{
    return changes_.run([this, cardId, level] { return repository_.updateMastery(cardId, level); });
}

// The parameters are values because the coroutine can outlive the caller's arguments.
Task<Result<WordCard>> VocabularyService::addContext(QString lemma, QString language,
                                                     CardContext context)
{
    const auto found = co_await repository_.findByLemma(lemma);
    if (!found)
        co_return Err(found.error());
    // `language` counts only for a new card; an existing one keeps its id, language and creation
    // time.
    WordCard card = *found ? **found
                           : WordCard{.id = idFactory_(),
                                      .lemma = lemma,
                                      .language = language,
                                      .createdAt = currentTime()};
    card.contexts = withNewest(context, card.contexts);
    if (const auto saved = co_await repository_.save(card); !saved)
        co_return Err(saved.error());
    co_return card;
}

}  // namespace vl
