#pragma once

#include "vl_design/controls/clickable.h"
#include "vl_design/panels.h"

namespace vl {

// A framed bar of equally wide tabs or segments, one of them selected.
class TabStrip : public VlPanel {
public:
    // A tap selects its tab and calls `onSelected`, also for the tab that was selected.
    TabStrip(const QStringList& labels, std::function<void(int)> onSelected);

    int selected() const { return selected_; }
    void setSelected(int index);

    Clickable* tab(int index) const { return tabs_.at(index).button; }

    // Adds a dot, a count or a spinner before or after a tab's label.
    void addLeading(int index, QWidget* widget);
    void addTrailing(int index, QWidget* widget);

private:
    struct Tab {
        Clickable* button;
        QBoxLayout* content;
        Label* label;
    };

    std::vector<Tab> tabs_;
    int selected_ = 0;
};

}  // namespace vl
