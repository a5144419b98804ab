/*
 * Looks up the phonetics, senses, stills and medium names that go with a card. Failed lookups turn
 * into empty senses or the bare medium id, so callers need no error path. The print providers are
 * bound to this object, which must outlive their use.
 */
#include "vantrel_player/vocab/card_details.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/dictionary_lookup.h"
#include "vl_core/cjk.h"
#include "vl_core/lookup_text.h"
#include "vl_core/text.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl {

bool canPronounceWordCard(const WordCard& card)
{
    return card.kind() == VocabularyKind::Word && !containsCjk(card.lemma);
}

std::optional<QString> preferredPhonetic(const Senses& senses, const QString& lemma)
{
    const QString key = normalizeLookupText(lemma);
    std::optional<QString> first;
    for (const Sense& sense : senses) {
        const auto phonetic = nonBlank(sense.phonetic);
        if (phonetic && normalizeLookupText(sense.headword) == key)
            return phonetic;
        // Stays empty while the phonetics are blank: for blank, /a/, /b/ and no matching headword,
        // the result is /a/. A matching sense with a blank phonetic does not end the search.
        if (!first)
            first = phonetic;
    }
    return first;
}

std::optional<QString> CardDetails::phoneticOf(const WordCard& card) const
{
    return canPronounceWordCard(card) ? preferredPhonetic(sensesOf(card), card.lemma)
                                      : std::nullopt;
}

Future<QString> CardDetails::mediaNameOf(const QString& mediaId)
{
    // Stores the future rather than the name, so calls made during a lookup share it. A medium is
    // looked up once in the life of this object, and a fallback to the id is kept too.
    if (!mediaNames_.contains(mediaId))
        mediaNames_.emplace(mediaId, scope_.start(findMediaName(mediaId)));
    return mediaNames_.at(mediaId);
}

PrintProviders CardDetails::printProviders()
{
    return {.phonetic = std::bind_front(&CardDetails::phoneticOf, this),
            .senses = std::bind_front(&CardDetails::sensesOf, this),
            .still = std::bind_front(&CardDetails::stillOf, this)};
}

Senses CardDetails::sensesOf(const WordCard& card) const
{
    return services_.dictionaryLookup->lookup(card.lemma).value_or(Senses());
}

Task<QString> CardDetails::findMediaName(QString mediaId)
{
    // The outer value_or() turns a storage error into the same empty optional as a medium that is
    // not found.
    const auto ref =
        (co_await services_.storage->mediaRefs().findById(mediaId)).value_or(std::nullopt);
    co_return ref && !ref->displayName.isEmpty() ? ref->displayName : mediaId;
}

}  // namespace vl
