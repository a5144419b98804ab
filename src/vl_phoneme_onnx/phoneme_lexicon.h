#pragma once

#include "vl_core/result.h"
#include "vl_speech_assessment/assessment_models.h"

#include <QHash>

namespace vl {

// How words are pronounced, in the phoneme model's vocabulary.
class PhonemeLexicon {
public:
    // Function words are so reduced in speech that scoring them would be unfair.
    enum class WeakForms { Skip, Keep };

    // Lines of a word, a tab and ids with commas between them; and a JSON object from symbol to id.
    // Fails for an id that the model does not have.
    static Result<PhonemeLexicon> parse(const QByteArray& lexiconText, const QByteArray& vocabText);

    // The words are in lower case.
    LexiconLookup lookup(const QStringList& words, WeakForms weakForms) const;

    const QStringList& tokenSymbols() const { return symbols_; }

private:
    QHash<QString, std::vector<int>> pronunciations_;
    QStringList symbols_;
};

}  // namespace vl
