#pragma once

#include "vl_async/scope.h"
#include "vl_dictionary/dictionary_provider.h"
#include "vl_dictionary/online_translation.h"
#include "vl_language/subtitle_tokenizer.h"

#include <QHash>

namespace vl {

// The one entry through which screens look up words, phrases and Chinese selections.
class DictionaryLookup {
public:
    // A dictionary that outlives the look-up, or why there is none.
    struct Dictionary {
        const DictionaryProvider* provider = nullptr;
        std::optional<Failure> failure;
    };

    struct Sources {
        Dictionary english;
        Dictionary chinese;
        std::unique_ptr<OnlineTranslationGateway> translationGateway;  // null when it is off
        SubtitleTokenizer tokenizer;
    };

    explicit DictionaryLookup(Sources sources) : sources_(std::move(sources)) {}

    // The senses of `text` in the dictionary of its script, those of the very form first. A phrase
    // that is not listed as a whole answers the senses of its words. Quick enough for the UI
    // thread.
    Result<Senses> lookup(const QString& text);

    // Whether the dictionary of the script of `text` is present.
    bool isAvailableFor(const QString& text) const;

    // Translates between English and Chinese. Absent when online translation is off or `text` is
    // blank.
    std::optional<Future<Result<Translation>>> translateOnline(const QString& text);

private:
    const Dictionary& dictionaryFor(const QString& text) const;
    Result<Senses> lookupCandidates(const QString& query, const QStringList& candidates);
    Result<Senses> lookupPhrase(const QString& phrase);
    QStringList partsOf(const QString& phrase) const;
    Senses remember(const QString& key, Senses senses);
    Task<Result<Translation>> translate(QString text);

    Sources sources_;
    EnglishLemmaResolver lemmaResolver_;
    QHash<QString, Senses> lookupCache_;
    QHash<QString, Translation> translationCache_;
    Scope scope_;
};

}  // namespace vl
