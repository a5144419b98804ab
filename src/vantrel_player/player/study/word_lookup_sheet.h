#pragma once

#include "vantrel_player/player/study/word_lookup_target.h"
#include "vantrel_player/player/study/word_speaker.h"
#include "vl_core/entities/word_card.h"
#include "vl_design/navigation/modal.h"

namespace vl {

class AppServices;
class Button;
class Label;
class OnlineTranslationSection;

// The senses, the sound and the translation of a word or a phrase, and the way to collect it.
class WordLookupSheet : public BottomSheet {
    Q_OBJECT

public:
    using Collect = std::function<Future<Result<WordCard>>(std::optional<QString> snapshot)>;

    WordLookupSheet(AppServices& services, WordLookupTarget target, bool collected,
                    Collect onCollect);

private:
    Task<> collect();
    void showCollected(bool collected);

    WordLookupTarget target_;
    Collect onCollect_;
    Result<Senses> senses_;
    WordSpeaker speaker_;
    OnlineTranslationSection* online_;
    Button* collectButton_;
    QWidget* collectedChip_;
    Label* collectError_;
    Scope scope_;
};

}  // namespace vl
