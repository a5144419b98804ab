#include "vl_vocab/vocabulary_service.h"

namespace vl {

VocabularyService::IdFactory VocabularyService::defaultIdFactory()
{
    return [counter = 0]() mutable {
        return QString("%1_%2").arg(currentTime().time_since_epoch().count()).arg(counter++);
    };
}

Future<Result<WordCard>> VocabularyService::collect(const QString& lemma, const QString& language,
                                                    const CardContext& context)
{
    return collecting_.run(addContext(lemma, language, context));
}

Task<Result<WordCard>> VocabularyService::addContext(QString lemma, QString language,
                                                     CardContext context)
{
    constexpr size_t kMaxContexts = 3;
    const auto found = co_await repository_.findByLemma(lemma);
    if (!found)
        co_return Err(found.error());
    WordCard card = *found ? **found
                           : WordCard{.id = idFactory_(),
                                      .lemma = lemma,
                                      .language = language,
                                      .createdAt = currentTime()};

    std::erase_if(card.contexts, [&](const CardContext& known) {
        return known.mediaRefId == context.mediaRefId && known.start == context.start;
    });
    card.contexts.insert(card.contexts.begin(), context);
    card.contexts.resize(std::min(card.contexts.size(), kMaxContexts));
    if (const auto saved = co_await repository_.save(card); !saved)
        co_return Err(saved.error());
    co_return card;
}

}  // namespace vl
