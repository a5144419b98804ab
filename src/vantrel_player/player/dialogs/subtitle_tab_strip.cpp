/*
 * Gives each tab a dot, a count and a spinner, and switches them from the state a caller passes
 * in. The constructor fills marks_ in tab order, and showTab() finds a tab's marks again by the
 * enumerator's number. Labels, kSubtitleTabs and the values of SubtitleTab therefore have to keep
 * one order.
 */
#include "vantrel_player/player/dialogs/subtitle_tab_strip.h"

#include "vl_design/controls/progress.h"

namespace vl {

SubtitleTabStrip::SubtitleTabStrip(std::function<void(SubtitleTab)> onSelected)
    : TabStrip({"内嵌字幕", "外挂字幕", "在线字幕"},
               [onSelected](int index) { onSelected(kSubtitleTabs[index]); })
{
    for (int index = 0; index < std::ssize(kSubtitleTabs); ++index) {
        marks_.push_back({.dot = new IconView(Icon::Circle, 7, VlTheme::kGreen),
                          .count = label({}, VlTheme::caption()),
                          .spinner = new Spinner(11)});
        addLeading(index, marks_.back().dot);
        addTrailing(index, marks_.back().count);
        addTrailing(index, marks_.back().spinner);
    }
}

void SubtitleTabStrip::showTab(SubtitleTab which, const TabState& state)
{
    const int index = int(which);
    // Selection is only ever set here; a tab loses it when another is shown as selected.
    if (state.selected)
        setSelected(index);
    tab(index)->setToolTip(tab(index)->accessibleName() + (state.inUse ? " · 正在使用" : ""));
    const Marks& marks = marks_[index];
    marks.dot->setVisible(state.inUse);
    // Without a count the text becomes 0, but the label is then hidden below.
    marks.count->setText(QString::number(state.count.value_or(0)));
    marks.count->setColor(state.selected ? VlTheme::kPrimary : VlTheme::kTextMuted);
    marks.count->setVisible(state.count && !state.busy);
    marks.spinner->setVisible(state.busy);
}

}  // namespace vl
