/*
 * Declares the panel for one saved word, whose private helpers each build a part of it for the
 * constructor.
 */
#pragma once

#include "vl_async/scope.h"
#include "vl_core/entities/word_card.h"
#include "vl_design/controls/buttons.h"
#include "vl_design/panels.h"

namespace vl {

class CardActions;
class CardDetails;

using OpenContextAction = std::function<void(const CardContext&)>;

// One card of the book with its contexts. What it is given outlives it.
class WordCardTile : public VlPanel {
    Q_OBJECT

public:
    WordCardTile(WordCard card, bool focused, CardDetails& details, CardActions& actions,
                 const OpenContextAction& onOpenContext);

private:
    QLayout* titleLine();
    QLayout* metaLine(const OpenContextAction& onOpenContext);
    Button* pronounceButton();
    Button* masteryButton();
    QWidget* contextRow(const CardContext& context);
    Button* cueButton(const CardContext& context);
    Task<> showOrigin(Label* line, CardContext context);
    void followSounds(Button* button, const Action& refresh);

    // A copy of its own: the tile shows, and passes to the actions, the card as it was when the
    // tile was built.
    WordCard card_;
    CardDetails& details_;
    CardActions& actions_;
    // Declared last and so destroyed first, while the members that its tasks use still exist.
    Scope scope_;
};

}  // namespace vl
