#pragma once

#include "vantrel_player/vocab/print_builder.h"
#include "vantrel_player/vocab/vocabulary_thumbnail.h"

namespace vl {

// Whether the card is one word that is not Chinese.
bool canPronounceWordCard(const WordCard& card);

// The phonetic of the sense that is `lemma` itself, else the first that there is.
std::optional<QString> preferredPhonetic(const Senses& senses, const QString& lemma);

// What is shown and printed with a card beyond what it holds. Nothing here fails.
class CardDetails {
public:
    explicit CardDetails(AppServices& services) : services_(services), stills_(services) {}

    std::optional<QString> phoneticOf(const WordCard& card) const;
    Future<std::optional<QByteArray>> stillOf(const CardContext& context)
    {
        return stills_.thumbnailFor(context);
    }

    // The id, for a medium that is not known.
    Future<QString> mediaNameOf(const QString& mediaId);

    PrintProviders printProviders();

private:
    Senses sensesOf(const WordCard& card) const;
    Task<QString> findMediaName(QString mediaId);

    AppServices& services_;
    VocabularyThumbnailResolver stills_;
    std::map<QString, Future<QString>> mediaNames_;
    Scope scope_;
};

}  // namespace vl
