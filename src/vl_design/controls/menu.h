#pragma once

#include "vl_async/future.h"
#include "vl_design/controls/clickable.h"
#include "vl_design/icon.h"

namespace vl {

struct MenuItem {
    QString text;
    Action onChosen;  // called once the menu has closed
    Icon icon = Icon::None;
    QColor iconColor = VlTheme::kTextSecondary;
    bool selected = false;  // in the accent colour, with a check mark
    bool enabled = true;
};

struct MenuLook {
    int minWidth = 162;
    int rowHeight = 38;
    std::optional<QPoint> at;  // a point of the anchor to open at, instead of below it
};

// Opens a menu beside `anchor`, inside its window, and answers when it has closed: by a choice, a
// click elsewhere, Escape, or the anchor going away.
Future<> showMenu(QWidget* anchor, std::vector<MenuItem> items, const MenuLook& look = {});

// A field that shows one of its options and offers the others in a menu.
class DropDown : public Clickable {
public:
    DropDown(QStringList options, int selected, std::function<void(int)> onChanged);

    int selected() const { return selected_; }
    void setSelected(int index);  // silently

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void open();

    QStringList options_;
    int selected_ = 0;
    std::function<void(int)> onChanged_;
};

}  // namespace vl
