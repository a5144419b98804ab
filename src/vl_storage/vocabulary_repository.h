#pragma once

#include "vl_async/scope.h"
#include "vl_core/entities/word_card.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace vl {

class VlDatabase;

// Vocabulary cards with their contexts.
class SqliteVocabularyRepository : public QObject {
    Q_OBJECT

public:
    using Listener = std::function<void(const std::vector<WordCard>&)>;

    explicit SqliteVocabularyRepository(VlDatabase& database) : database_(database) {}

    // Hands `listener` the whole book soon and after every change, for as long as `context` lives.
    // A book that cannot be read is handed over as empty.
    void watchAll(QObject* context, const Listener& listener);

    // Newest card first.
    Future<Result<std::vector<WordCard>>> all();

    // Ignores ASCII letter case and the language.
    Future<Result<std::optional<WordCard>>> findByLemma(const QString& lemma);

    // Replaces the card and its contexts. Fails when another card of the language has its lemma.
    Future<Result<>> save(const WordCard& card);

    Future<Result<>> remove(const QString& id);
    Future<Result<>> updateMastery(const QString& id, MasteryLevel level);

    // Ends all watching.
    void dispose();

signals:
    void changed();

private:
    Task<Result<>> announce(Future<Result<>> change);
    Task<> deliverAll(QPointer<QObject> context, Listener listener);

    VlDatabase& database_;
    Scope changes_;
    Scope deliveries_;
};

}  // namespace vl
