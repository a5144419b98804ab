#pragma once

#include "vantrel_player/vocab/card_actions.h"
#include "vantrel_player/vocab/card_details.h"
#include "vantrel_player/vocab/vocabulary_export.h"
#include "vantrel_player/vocab/vocabulary_filters.h"
#include "vantrel_player/vocab/word_card_tile.h"

namespace vl {

class VirtualList;
class VocabularyFilterBar;

int vocabularyGridColumnsFor(int width);

// The vocabulary book: a section of the home page, and a page of its own over the player. It
// follows the book and builds only the cards in sight.
class VocabularyPage : public QWidget {
    Q_OBJECT

public:
    struct Options {
        OpenContextAction onOpenContext;
        Action onLeaveEmpty;  // leads from an empty book to where words are collected
        Action onBack;        // when set, the top bar has a back button
    };

    VocabularyPage(AppServices& services, Options options);
    ~VocabularyPage() override;

    // Lists this card first and marks it.
    void setFocusCard(const std::optional<QString>& cardId);

protected:
    void resizeEvent(QResizeEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QWidget* buildTopBar();
    QWidget* buildRow(int index);
    void setFilter(const VocabularyFilter& filter);
    void showCards();
    void layOutGrid();
    void offerExport();
    Task<> runExport(ExportFormat format);

    AppServices& services_;
    Options options_;
    CardDetails details_{services_};
    CardActions actions_{services_, *this};

    std::optional<std::vector<WordCard>> cards_;  // absent until the book has been read
    std::vector<WordCard> shown_;
    VocabularyFilter filter_;
    std::optional<QString> focusCardId_;
    int columns_ = 1;

    Button* export_;
    VocabularyFilterBar* filterBar_;
    VirtualList* grid_;
    QWidget* loading_;
    QWidget* empty_;
    QWidget* noMatch_;
    Scope exporting_;
};

}  // namespace vl
