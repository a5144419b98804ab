#pragma once

#include "vl_async/serial_queue.h"
#include "vl_storage/vocabulary_repository.h"

namespace vl {

// The vocabulary book: whatever reads or changes cards goes through here. Changes run in the order
// called, awaited or not, and fail with the repository's StorageFailure.
class VocabularyService {
public:
    using IdFactory = std::function<QString()>;

    static constexpr std::size_t kMaxContexts = 3;

    // Makes "<microseconds>_<counter>", counting from 0.
    static IdFactory defaultIdFactory();

    explicit VocabularyService(SqliteVocabularyRepository& repository,
                               IdFactory idFactory = defaultIdFactory());

    // Hands `listener` the whole book soon and after every change, for as long as `context` lives.
    void watch(QObject* context, const SqliteVocabularyRepository::Listener& listener);

    // Newest card first.
    Future<Result<std::vector<WordCard>>> all();

    // Puts `context` first on the card of `lemma`, which is made when there is none, and answers
    // the card as saved. An earlier context of the same cue is replaced.
    Future<Result<WordCard>> collect(const QString& lemma, const QString& language,
                                     const CardContext& context);

    Future<Result<>> remove(const QString& cardId);
    Future<Result<>> markMastery(const QString& cardId, MasteryLevel level);

    // Answers once the changes called so far are stored.
    Future<> drained() { return changes_.drained(); }

private:
    Task<Result<WordCard>> addContext(QString lemma, QString language, CardContext context);

    SqliteVocabularyRepository& repository_;
    IdFactory idFactory_;
    SerialQueue changes_;  // collecting reads a card and writes it back: nothing may come between
};

}  // namespace vl
