#pragma once

#include "vl_core/entities/word_card.h"
#include "vl_design/controls/clickable.h"
#include "vl_design/labels.h"

namespace vl {

// The newest cards of the vocabulary book and the way into it. It shows a spinner until it is given
// the book.
class HomeVocabularySection : public QWidget {
public:
    HomeVocabularySection(Action onOpenAll, std::function<void(const QString& cardId)> onOpenCard);

    void setCards(const std::vector<WordCard>& cards);

private:
    QWidget* previewRow(const WordCard& card);

    std::function<void(const QString&)> onOpenCard_;
    Tag* count_;
    QBoxLayout* list_;
};

}  // namespace vl
