/*
 * Builds one button per label and keeps its parts in tabs_, whose order gives the tabs their
 * indices. A tap restyles the tabs through setSelected and then calls onSelected; setSelected
 * called from elsewhere only restyles.
 */
#include "vl_design/controls/tab_strip.h"

namespace vl {

TabStrip::TabStrip(const QStringList& labels, std::function<void(int)> onSelected)
    : VlPanel({}, {.radius = 8, .padding = {3, 3, 3, 3}})
{
    QBoxLayout* bar = row(2);
    for (const QString& text : labels) {
        Label* caption = label(text);
        QBoxLayout* content = row(6, {stretch, caption, stretch});
        // The count is read before this button joins the bar, so the first tab captures 0.
        auto* button = new Clickable(padded(10, 0, content), [=, this, index = bar->count()] {
            setSelected(index);
            if (onSelected)
                onSelected(index);
        });
        button->setFixedHeight(30);
        button->setAccessibleName(text);
        append(bar, expanded(button));
        tabs_.push_back({button, content, caption});
    }
    append(static_cast<QBoxLayout*>(layout()), bar);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Needs tabs_ to be filled, since it styles the tabs found there.
    setSelected(0);
}

void TabStrip::setSelected(int index)
{
    selected_ = index;
    for (int place = 0; const Tab& tab : tabs_) {
        const bool on = place++ == index;
        const QColor fill = withOpacity(VlTheme::kPrimary, on ? 0.14 : 0);
        tab.button->setBackground({.color = fill, .radius = VlTheme::kRadiusSmall},
                                  on ? fill : VlTheme::kHoverTint);
        tab.label->setTextStyle(
            {.weight = on ? 600 : 400, .color = on ? VlTheme::kText : VlTheme::kTextSecondary});
    }
}

void TabStrip::addLeading(int index, QWidget* widget)
{
    // Place 0 is the opening stretch, so a widget added later stands before earlier ones.
    tabs_.at(index).content->insertWidget(1, widget);
}

void TabStrip::addTrailing(int index, QWidget* widget)
{
    QBoxLayout* content = tabs_.at(index).content;
    // Goes in before the closing stretch, which keeps the group centred and later widgets last.
    content->insertWidget(content->count() - 1, widget);
}

}  // namespace vl
