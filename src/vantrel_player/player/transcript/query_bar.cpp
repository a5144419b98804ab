#include "vantrel_player/player/transcript/query_bar.h"

#include "vantrel_player/player/transcript/transcript_widgets.h"
#include "vl_design/kit.h"

namespace vl {

QueryBar::QueryBar(const Texts& texts)
    : field_(barField(texts.hint, Icon::Search)),
      counter_(label({}, VlTheme::caption())),
      clear_(editBarButton(
          Icon::Close, texts.clear, [this] { field_->clear(); }, 22)),
      previous_(editBarButton(Icon::ExpandLess, texts.previous, [this] { emit stepped(-1); })),
      next_(editBarButton(Icon::ExpandMore, texts.next, [this] { emit stepped(1); }))
{
    field_->addTrailing(counter_);
    field_->addTrailing(clear_);
    setLayout(row(2, {expanded(field_), gap(2), previous_, next_}));
    // They are for the pointer, so that Tab leaves the field for the next one; Enter steps on.
    for (Button* button : {clear_, previous_, next_})
        button->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::ClickFocus);  // so that a click on a button leaves the focus in the field
    setFocusProxy(field_);
    connect(field_, &TextField::returnPressed, this, [this] { emit stepped(1); });
    showMatches(-1, 0);
}

void QueryBar::showMatches(int cursor, int count)
{
    counter_->setText(count > 0 ? QString("%1/%2").arg(cursor + 1).arg(count) : "无匹配");
    counter_->setVisible(!field_->text().trimmed().isEmpty());
    clear_->setVisible(!field_->text().isEmpty());
    previous_->setEnabled(count > 0);
    next_->setEnabled(count > 0);
}

}  // namespace vl
