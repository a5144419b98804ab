#pragma once

#include "vl_async/serial_queue.h"
#include "vl_storage/vocabulary_repository.h"

namespace vl {

// The one way to read and change the vocabulary book. Failures are the repository's.
class VocabularyService {
public:
    using IdFactory = std::function<QString()>;

    static IdFactory defaultIdFactory();

    explicit VocabularyService(SqliteVocabularyRepository& repository,
                               IdFactory idFactory = defaultIdFactory())
        : repository_(repository), idFactory_(std::move(idFactory))
    {}

    // Hands `listener` the whole book soon and after every change, for as long as `context` lives.
    void watch(QObject* context, const SqliteVocabularyRepository::Listener& listener)
    {
        repository_.watchAll(context, listener);
    }

    // Newest card first.
    Future<Result<std::vector<WordCard>>> all() { return repository_.all(); }

    // Puts `context` first on the card of `lemma`, which is made when there is none. A card keeps
    // its three latest contexts, one for each cue.
    Future<Result<WordCard>> collect(const QString& lemma, const QString& language,
                                     const CardContext& context);

    Future<Result<>> remove(const QString& cardId) { return repository_.remove(cardId); }
    Future<Result<>> markMastery(const QString& cardId, MasteryLevel level)
    {
        return repository_.updateMastery(cardId, level);
    }

    // Answers once everything collected so far is stored.
    Future<> drained() { return collecting_.drained(); }

private:
    Task<Result<WordCard>> addContext(QString lemma, QString language, CardContext context);

    SqliteVocabularyRepository& repository_;
    IdFactory idFactory_;
    SerialQueue collecting_;  // else a double click would make the same new card twice
};

}  // namespace vl
