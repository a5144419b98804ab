/*
 * Stores words and whole cues as cards and keeps a set of the lemmas already collected. A request
 * gathers the cue's context and passes it to store, which saves the card first and then sets off
 * the audio clip and the still. The set is refilled by the vocabulary service's watch, and the
 * token memo is emptied when the cues change.
 */
#include "vantrel_player/session/vocabulary_collector.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/session/frame_previews.h"
#include "vantrel_player/session/playback/seek_display.h"
#include "vantrel_player/session/subtitles/cue_timeline.h"
#include "vantrel_player/session/tracks/audio_track_selector.h"
#include "vantrel_player/vocab/vocabulary_cue_audio.h"
#include "vantrel_player/vocab/vocabulary_thumbnail.h"
#include "vl_core/cjk.h"
#include "vl_core/vocabulary_kind.h"
#include "vl_language/subtitle_tokenizer.h"
#include "vl_vocab/vocabulary_service.h"

namespace vl {

VocabularyCollector::VocabularyCollector(SessionCore& core, const CueTimeline& timeline,
                                         const AudioTrackSelector& audio, const SeekDisplay& seeks,
                                         FramePreviews& previews, AppServices& services)
    : core_(core),
      timeline_(timeline),
      audio_(audio),
      seeks_(seeks),
      previews_(previews),
      services_(services)
{
    connect(&timeline, &CueTimeline::cuesChanged, this, [this] { tokenMemo_.clear(); });
    services.vocabulary->watch(this, [this](const std::vector<WordCard>& cards) {
        // The set is refilled from nothing, so a lemma whose card is gone drops out as well.
        collectedLemmas_.clear();
        for (const WordCard& card : cards)
            collectedLemmas_.insert(card.lemma.toLower());
        emit collectedChanged();
    });
}

std::vector<Token> VocabularyCollector::tokensFor(const Cue& cue)
{
    auto known = tokenMemo_.find(cue.plainText);
    if (known == tokenMemo_.end())
        known = tokenMemo_.insert(cue.plainText, services_.tokenizer.tokenize(cue.plainText));
    return *known;
}

QString VocabularyCollector::cueSentenceLemma(const Cue& cue)
{
    return normalizeVocabularyEntry(cue.plainText);
}

Future<Result<WordCard>> VocabularyCollector::collect(const Entry& entry, const Cue& cue)
{
    // The context is read here, before anything is awaited, so a later change of medium or audio
    // track does not alter the card.
    return scope_.start(store(entry, {.mediaRefId = core_.mediaId(),
                                      .cueText = entry.cueText.value_or(cue.plainText),
                                      .start = timeline_.seekTimeOf(cue),
                                      .end = timeline_.projectCueTime(cue.end),
                                      .translationSnapshot = entry.translationSnapshot,
                                      .audioLanguage = audio_.currentAudioLanguage()}));
}

Future<Result<WordCard>> VocabularyCollector::collectCue(const Cue& cue)
{
    const QString lemma = cueSentenceLemma(cue);
    // Nothing is started in this case: the caller gets the failure in a future that is already
    // answered.
    if (lemma.isEmpty())
        return readyFuture<Result<WordCard>>(Err(StorageFailure("这条字幕没有可收藏的文字")));
    // The normalized sentence is both lemma and cue text. isCueCollected derives its lemma through
    // the same function, which is what lets it find this card again.
    return collect({.lemma = lemma, .language = containsCjk(lemma) ? "zh" : "en", .cueText = lemma},
                   cue);
}

Task<Result<WordCard>> VocabularyCollector::store(Entry entry, CardContext context)
{
    // The path goes into the context before the card is stored, so that the card can name its
    // clip. The clip itself is asked for only once the card is stored.
    context.audioPath = services_.vocabularyCueAudio->pathFor(context);
    const auto card = co_await services_.vocabulary->collect(entry.lemma, entry.language, context);
    if (core_.succeeded(card)) {
        services_.vocabularyCueAudio->ensure(context);
        // Spawned and not awaited, so the answer does not wait for a picture.
        scope_.spawn(keepStill(context.start));
    }
    co_return card;
}

// A stream is not read a second time for a still: the picture on the screen serves, if it is near.
Task<> VocabularyCollector::keepStill(Duration start)
{
    constexpr Duration kNear = 4s;
    std::optional<MediaFramePreview> frame;
    if (VocabularyThumbnailResolver::canExtractFrom(core_.media().ref))
        frame = co_await previews_.previewFrameAt(start);
    else if (core_.media().isOnlineSource() && abs(seeks_.displayPosition() - start) <= kNear)
        frame = co_await previews_.previewCurrentFrame();
    if (frame)
        saveVocabularyThumbnail(services_.paths.vocabularyThumbs(), core_.mediaId(), start,
                                frame->jpeg);
}

}  // namespace vl
