/*
 * Connects the two text fields and the buttons to a DraftFinder and reports to the owner through
 * signals. Typing, stepping and replacing one hit end in showCurrentMatch, which also asks for a
 * jump to the hit's row. Opening, refreshing and replacing all end in showMatches, which updates
 * the counter and buttons but leaves the transcript where it is.
 */
#include "vantrel_player/player/transcript/find_replace_bar.h"

#include "vantrel_player/player/transcript/query_bar.h"
#include "vantrel_player/player/transcript/transcript_widgets.h"
#include "vl_design/kit.h"

namespace vl {

FindReplaceBar::FindReplaceBar(EditSession& edit)
    : finder_(edit),
      query_(new QueryBar({.hint = "查找字幕正文",
                           .clear = "清除查找",
                           .previous = "上一处匹配",
                           .next = "下一处匹配"})),
      replacement_(barField("替换为（留空则删除命中的文字）", Icon::Edit)),
      replace_(textButton("替换", [this] { replaceCurrent(); })->compact()),
      replaceAll_(textButton("全部替换", [this] { replaceAll(); })->compact())
{
    setLayout(column(4, {query_, row(2, {expanded(replacement_), gap(2), replace_, replaceAll_})}));
    // Tab goes from the text to find to its replacement; the buttons are for the pointer.
    replace_->setFocusPolicy(Qt::NoFocus);
    replaceAll_->setFocusPolicy(Qt::NoFocus);
    setTabOrder(&query_->field(), replacement_);
    setFocusPolicy(Qt::ClickFocus);  // so that a click on a button leaves the focus in the bar
    // A click on a button that takes no focus passes the focus up to the bar, and the proxy hands
    // it to the replacement field.
    setFocusProxy(replacement_);
    hide();

    connect(&query_->field(), &TextField::textChanged, this, [this](const QString& text) {
        finder_.find(text);
        showCurrentMatch();
    });
    connect(query_, &QueryBar::stepped, this, [this](int delta) {
        finder_.step(delta);
        showCurrentMatch();
    });
    for (TextField* field : {&query_->field(), replacement_})
        connect(field, &TextField::escaped, this, &FindReplaceBar::closeFind);
}

void FindReplaceBar::openFind()
{
    // isHidden() looks at the bar's own state, whereas isVisible() would also be false under a
    // hidden parent. The search runs again here because closeFind() replaced the query with an
    // empty one.
    if (isHidden()) {
        finder_.find(query_->field().text());
        showMatches();
        show();
        emit toggled(true);
    }
    query_->field().focusAndSelectAll();
}

void FindReplaceBar::closeFind()
{
    // Changes the finder's query but not the field, whose text is there for the next opening.
    finder_.find({});
    hideWithFocus(this);
    emit toggled(false);
}

void FindReplaceBar::refreshFindMatches()
{
    finder_.refresh();
    showMatches();
}

void FindReplaceBar::replaceCurrent()
{
    finder_.replaceCurrent(replacement_->text());
    // Sent before the jump, so that listeners can show the new text before they move to the next
    // hit.
    emit draftsChanged();
    showCurrentMatch();
}

void FindReplaceBar::replaceAll()
{
    const int count = finder_.replaceAll(replacement_->text());
    emit draftsChanged();
    showMatches();
    showSnack(this, QString("已替换 %1 处").arg(count));
}

void FindReplaceBar::showMatches()
{
    const int count = finder_.matches().count();
    query_->showMatches(finder_.matches().cursor(), count);
    replace_->setEnabled(count > 0);
    replaceAll_->setEnabled(count > 0);
}

void FindReplaceBar::showCurrentMatch()
{
    showMatches();
    // Without hits there is no current row, and no jump is asked for.
    if (const auto row = finder_.currentRow())
        emit movedToRow(*row);
}

}  // namespace vl
