/*
 * Shows a menu as a child widget laid over the whole window, and a drop-down field built on it.
 * Each way of closing ends in the deletion of the Menu, whose destructor resolves the future that
 * showMenu() gave out. dismiss() hides the menu at once and leaves the deletion to the event loop,
 * so an entry can close the menu from within its own click. DropDown makes itself the anchor and
 * builds its items anew at each opening.
 */
#include "vl_design/controls/menu.h"

#include "vl_design/controls/scroll_area.h"
#include "vl_design/panels.h"
#include "vl_design/tooltips.h"

#include <QKeyEvent>

namespace vl {
namespace {

constexpr int kMaxHeight = 420;
constexpr int kDistance = 5;
constexpr int kArrowRoom = 34;
constexpr int kFieldPadding = 12;

// Covers the window unseen, so that a click beside the menu closes it and does nothing else.
class Menu : public QWidget {
public:
    Menu(QWidget* anchor, std::vector<MenuItem> items, const MenuLook& look)
        : QWidget(anchor->window()), anchor_(anchor), formerFocus_(window()->focusWidget())
    {
        QBoxLayout* list = column(0);
        Clickable* selected = nullptr;
        for (const MenuItem& item : items) {
            Clickable* entry = entryFor(item);
            entry->setFixedHeight(look.rowHeight);
            append(list, entry);
            // Disabled entries are shown but left out of this list, so the keys step over them.
            if (item.enabled)
                entries_.append(entry);
            if (item.selected)
                selected = entry;
        }
        scroller_ = new ScrollArea(padded(4, 0, list));
        auto* card = new VlPanel(scroller_, {.color = VlTheme::kRaised, .padding = {1, 5, 1, 5}});
        card->setParent(this);
        place(card, look);

        // Without this, a click on the cover would go on to the parent and act on the page behind
        // it.
        setAttribute(Qt::WA_NoMousePropagation);
        setGeometry(window()->rect());
        show();
        // The menu itself takes the focus, not an entry, so the first arrow key starts from no
        // entry at all.
        setFocus(Qt::PopupFocusReason);
        if (selected)
            scroller_->ensureWidgetVisible(selected);
        anchor->installEventFilter(this);
        window()->installEventFilter(this);
        // An anchor that is destroyed takes the menu with it, without the detour through
        // dismiss().
        connect(anchor, &QObject::destroyed, this, &QObject::deleteLater);
    }

    // Resolving here covers every way in which the menu can end, also the deletion of its window.
    ~Menu() override { closed_.resolve(); }

    Future<> closed() const { return closed_.future(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The anchor is watched for being hidden, the window for a new size, which the cover and
        // the card's place would no longer fit.
        if (event->type() == (watched == anchor_ ? QEvent::Hide : QEvent::Resize))
            dismiss();
        return false;
    }

    void mousePressEvent(QMouseEvent*) override { dismiss(); }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Other keys are not ignored, so they end here and do not reach the page below.
        if (event->key() == Qt::Key_Escape)
            dismiss();
        else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)
            focusNextPrevChild(event->key() == Qt::Key_Down);
    }

    // Tab and the arrows both come here. Answering true in every case keeps Qt from moving the
    // focus out of the menu.
    bool focusNextPrevChild(bool next) override
    {
        // An empty list would divide by zero below, and a dismissed menu lives on hidden until it
        // is deleted.
        if (entries_.isEmpty() || isHidden())
            return true;
        const qsizetype count = entries_.size();
        const qsizetype now = entries_.indexOf(focusWidget());
        // With three entries, down from 2 gives 3 % 3 = 0 and up from 0 gives 3 - 1 = 2. With no
        // entry focused `now` is -1, so down starts at the first and up at the last.
        QWidget* entry = entries_[next ? (now + 1) % count : (now > 0 ? now : count) - 1];
        entry->setFocus();
        scroller_->ensureWidgetVisible(entry);
        return true;
    }

private:
    Clickable* entryFor(const MenuItem& item)
    {
        const QColor color = !item.enabled   ? VlTheme::kTextMuted
                             : item.selected ? VlTheme::kPrimary
                                             : VlTheme::kText;
        auto* icon =
            item.icon == Icon::None ? nullptr : new IconView(item.icon, 16, item.iconColor);
        auto* mark = new IconView(item.selected ? Icon::Check : Icon::None, 14, color);
        auto* entry = new Clickable(
            padded(10, 0, row(8, {icon, expanded(label(item.text, {.color = color})), mark})),
            [this, choose = item.onChosen] {
                // Closing comes first, so the focus is back in the page when the action runs, and
                // the action may move it or open another menu.
                dismiss();
                if (choose)
                    choose();
            });
        entry->setBackground({.radius = VlTheme::kRadiusSmall});
        entry->setEnabled(item.enabled);
        return entry;
    }

    void place(QWidget* card, const MenuLook& look)
    {
        // The width grows to the least one asked for, and the height is cut at the limit: twenty
        // rows of 38 would need 760 and get 420, and the rest is scrolled to.
        const QSize size = card->sizeHint()
                               .expandedTo({look.minWidth, 0})
                               .boundedTo({QWIDGETSIZE_MAX, kMaxHeight});
        // placedBeside() measures from a widget, so an empty one that is never shown stands at the
        // point asked for. It goes away at the end of the function.
        QWidget point(anchor_);
        point.setGeometry({look.at.value_or(QPoint()), QSize(0, 0)});
        card->setGeometry(placedBeside(look.at ? &point : anchor_, size, kDistance, Qt::AlignLeft));
    }

    void dismiss()
    {
        // Must come before hide(), which takes the focus away from the menu. If the focus has
        // already moved elsewhere in the window, it stays there; the QPointer is null when the
        // former widget is gone.
        if (formerFocus_ && formerFocus_->isVisible() && isAncestorOf(window()->focusWidget()))
            formerFocus_->setFocus(Qt::PopupFocusReason);
        hide();
        deleteLater();
    }

    QWidget* anchor_;
    QPointer<QWidget> formerFocus_;
    ScrollArea* scroller_;
    QWidgetList entries_;
    Promise<> closed_;
};

}  // namespace

Future<> showMenu(QWidget* anchor, std::vector<MenuItem> items, const MenuLook& look)
{
    // No one has to delete the menu: its window owns it as parent, and it deletes itself on
    // closing.
    return (new Menu(anchor, std::move(items), look))->closed();
}

DropDown::DropDown(QStringList options, int selected, std::function<void(int)> onChanged)
    : Clickable({}, [this] { open(); }),
      options_(std::move(options)),
      onChanged_(std::move(onChanged))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setBackground({VlTheme::kSurface, VlTheme::kHairline, VlTheme::kRadiusSmall}, VlTheme::kRaised);
    setSelected(selected);
}

void DropDown::setSelected(int index)
{
    selected_ = index;
    // An index outside the list, such as -1, shows an empty field, as value() then gives an empty
    // string.
    setText(options_.value(index));
}

QSize DropDown::sizeHint() const
{
    // Measures every option, not only the selected one, so that the field keeps its width when the
    // choice changes.
    int widest = 0;
    for (const QString& option : options_)
        widest = std::max(widest, TextStyle().widthOf(option));
    return {kFieldPadding + widest + kArrowRoom, 36};
}

void DropDown::paintEvent(QPaintEvent* event)
{
    Clickable::paintEvent(event);
    QPainter painter(this);
    paintText(painter, rect().adjusted(kFieldPadding, 0, -kArrowRoom, 0), text(),
              {.color = isEnabled() ? VlTheme::kText : VlTheme::kTextMuted});
    paintIcon(painter, Icon::ExpandMore, QRectF(width() - kArrowRoom, 0, kArrowRoom, height()), 18,
              VlTheme::kTextSecondary);
}

void DropDown::open()
{
    std::vector<MenuItem> items;
    for (int index = 0; index < options_.size(); ++index) {
        const auto choose = [this, index] {
            // The selection changes before the callback, which can therefore already read it from
            // selected(). Choosing the current option again is reported too.
            setSelected(index);
            if (onChanged_)
                onChanged_(index);
        };
        items.push_back(
            {.text = options_[index], .onChosen = choose, .selected = index == selected_});
    }
    // The menu is at least as wide as the field. Its future is not needed, as the items report the
    // choice themselves.
    showMenu(this, std::move(items), {.minWidth = width()});
}

}  // namespace vl
