#pragma once

#include "vantrel_player/vocab/vocabulary_cue_player.h"

class QWidget;

namespace vl {

// What the learner does with a card. It outlives the tiles, which come and go with scrolling.
// Questions and failures appear over `page`.
class CardActions : public QObject {
    Q_OBJECT

public:
    CardActions(AppServices& services, const QWidget& page);
    ~CardActions() override;

    void setMastery(const WordCard& card, MasteryLevel level);
    void remove(const WordCard& card);  // after asking

    void pronounce(const WordCard& card);
    bool isPronouncing(const WordCard& card) const { return pronouncingCardId_ == card.id; }
    // Silences the word that is pronounced or still being fetched.
    void stopPronouncing();

    // Ignored while any cue is being prepared.
    void toggleCue(const CardContext& context);
    bool isPreparing(const CardContext& context) const;
    bool isPlaying(const CardContext& context) const { return cuePlayer_.isPlaying(context); }

    // Silences the cue that plays or is being prepared.
    void stopCue();

signals:
    // What is pronounced, prepared or played has changed.
    void soundsChanged();

private:
    Task<> runRemove(WordCard card);
    Task<> runPronounce(WordCard card);
    Task<> runToggleCue(CardContext context);
    bool succeeded(const Result<>& result) const;

    AppServices& services_;
    const QWidget& page_;
    VocabularyCuePlayer cuePlayer_;
    std::optional<QString> pronouncingCardId_;
    std::optional<QString> preparingCueKey_;
    Scope pronouncing_;
    Scope preparing_;
    Scope scope_;
};

}  // namespace vl
