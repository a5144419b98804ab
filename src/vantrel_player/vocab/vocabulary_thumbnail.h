#pragma once

#include "vl_async/serial_queue.h"
#include "vl_core/entities/media_ref.h"
#include "vl_core/entities/word_card.h"
#include "vl_media/frames/frame_preview.h"

namespace vl {

class AppServices;

// Keeps `jpeg` as the still of a medium at `start`, unless there is one. Never fails.
Future<> saveVocabularyThumbnail(const QString& folder, const QString& mediaId, Duration start,
                                 const QByteArray& jpeg);

// Finds the stills of card contexts, and takes the missing ones from their media, one at a time.
class VocabularyThumbnailResolver {
public:
    using Still = std::optional<QByteArray>;

    explicit VocabularyThumbnailResolver(AppServices& services);

    // Whether the medium is a file from which frames can be taken.
    static bool canExtractFrom(const MediaRef& ref);

    // Looks only once for each medium and start.
    Future<Still> thumbnailFor(const CardContext& context);

private:
    Task<Still> resolve(CardContext context, QString file);
    Task<std::optional<QString>> frameSourceOf(QString mediaId);

    AppServices& services_;
    MediaFramePreviewer previewer_;
    std::map<QString, Future<Still>> memo_;  // by file
    SerialQueue frames_;
    Scope scope_;
};

}  // namespace vl
