#pragma once

#include "vantrel_player/session/session_core.h"
#include "vl_core/entities/token.h"
#include "vl_core/entities/word_card.h"

#include <QHash>
#include <QSet>

namespace vl {

class AppServices;
class AudioTrackSelector;
class CueTimeline;
class FramePreviews;
class SeekDisplay;

// The words of the cues, which of them are in the vocabulary book, and the way into it.
class VocabularyCollector : public QObject {
    Q_OBJECT

public:
    struct Entry {
        QString lemma;
        QString language;
        std::optional<QString> cueText;  // in place of the cue's own
        std::optional<QString> translationSnapshot;
    };

    VocabularyCollector(SessionCore& core, const CueTimeline& timeline,
                        const AudioTrackSelector& audio, const SeekDisplay& seeks,
                        FramePreviews& previews, AppServices& services);

    std::vector<Token> tokensFor(const Cue& cue);

    // In lower case. They follow the book, whichever screen changes it.
    const QSet<QString>& collectedLemmas() const { return collectedLemmas_; }
    bool isCollectedLemma(const QString& lemma) const
    {
        return collectedLemmas_.contains(lemma.toLower());
    }
    bool isCueCollected(const Cue& cue) const { return isCollectedLemma(cueSentenceLemma(cue)); }
    static QString cueSentenceLemma(const Cue& cue);

    // A failure to store the card is shown as well as answered. The cue's audio clip and still
    // follow in the background.
    Future<Result<WordCard>> collect(const Entry& entry, const Cue& cue);
    Future<Result<WordCard>> collectCue(const Cue& cue);

signals:
    void collectedChanged();

private:
    Task<Result<WordCard>> store(Entry entry, CardContext context);
    Task<> keepStill(Duration start);

    SessionCore& core_;
    const CueTimeline& timeline_;
    const AudioTrackSelector& audio_;
    const SeekDisplay& seeks_;
    FramePreviews& previews_;
    AppServices& services_;
    QHash<QString, std::vector<Token>> tokenMemo_;  // by text
    QSet<QString> collectedLemmas_;
    Scope scope_;
};

}  // namespace vl
