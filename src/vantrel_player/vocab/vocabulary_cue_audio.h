#pragma once

#include "vl_async/scope.h"
#include "vl_core/entities/word_card.h"
#include "vl_media/ffmpeg/cue_audio_extractor.h"

#include <map>

namespace vl {

class MediaCache;
class SqliteLocalStorage;

// The audio clips of card contexts, which let a cue be heard when its medium has gone. A clip is
// cut once, however many ask for it meanwhile, and appears only when it is whole.
class VocabularyCueAudio {
public:
    using Clip = std::optional<QString>;

    VocabularyCueAudio(QString folder, SqliteLocalStorage& storage, MediaCache& cache)
        : folder_(std::move(folder)), storage_(storage), cache_(cache)
    {}

    QString pathFor(const CardContext& context) const;

    // The file of the cache that holds the whole sound of a stream, if there is one.
    std::optional<QString> cachedSoundOf(const QString& mediaId) const;

    // The clip's path once it exists; nothing when none can be cut. `audioLanguage` replaces the
    // context's own. The cutting goes on whether or not it is awaited.
    Future<Clip> ensure(const CardContext& context,
                        const std::optional<QString>& audioLanguage = {});

    // Deletes the clips of `contexts` that no card of the book uses.
    Future<> deleteUnused(std::vector<CardContext> contexts);

    void dispose() { scope_.cancel(); }

private:
    Task<Clip> extract(CardContext context, std::optional<QString> language);
    Task<std::vector<CueAudioRequest>> attemptsFor(QString mediaId, CueAudioRequest wanted);
    Task<> runDelete(std::vector<CardContext> contexts);

    QString folder_;
    SqliteLocalStorage& storage_;
    MediaCache& cache_;
    std::map<QString, Future<Clip>> extractions_;  // by path
    Scope scope_;
};

}  // namespace vl
