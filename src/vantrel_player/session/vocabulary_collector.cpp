#include "vantrel_player/session/vocabulary_collector.h"

#include "vantrel_player/session/subtitles/cue_timeline.h"
#include "vantrel_player/session/tracks/audio_track_selector.h"
#include "vl_core/cjk.h"
#include "vl_core/vocabulary_kind.h"
#include "vl_language/subtitle_tokenizer.h"
#include "vl_vocab/vocabulary_service.h"

namespace vl {

VocabularyCollector::VocabularyCollector(SessionCore& core, const CueTimeline& timeline,
                                         const AudioTrackSelector& audio,
                                         const SubtitleTokenizer& tokenizer,
                                         VocabularyService& vocabulary)
    : core_(core),
      timeline_(timeline),
      audio_(audio),
      tokenizer_(tokenizer),
      vocabulary_(vocabulary)
{
    connect(&timeline, &CueTimeline::cuesChanged, this, [this] { tokenMemo_.clear(); });
    vocabulary.watch(this, [this](const std::vector<WordCard>& cards) {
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
        known = tokenMemo_.insert(cue.plainText, tokenizer_.tokenize(cue.plainText));
    return *known;
}

QString VocabularyCollector::cueSentenceLemma(const Cue& cue)
{
    return normalizeVocabularyEntry(cue.plainText);
}

Future<Result<WordCard>> VocabularyCollector::collect(const Entry& entry, const Cue& cue)
{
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
    if (lemma.isEmpty())
        return readyFuture<Result<WordCard>>(Err(StorageFailure("这条字幕没有可收藏的文字")));
    return collect({.lemma = lemma, .language = containsCjk(lemma) ? "zh" : "en", .cueText = lemma},
                   cue);
}

Task<Result<WordCard>> VocabularyCollector::store(Entry entry, CardContext context)
{
    const auto card = co_await vocabulary_.collect(entry.lemma, entry.language, context);
    core_.succeeded(card);
    co_return card;
}

}  // namespace vl
