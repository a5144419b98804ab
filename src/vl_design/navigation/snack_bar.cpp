/*
 * Shows a message at the bottom of a navigator and removes it after kShownFor. The bar is a direct
 * child of its host, by which showSnack() finds the previous one, and it watches the host's events
 * to follow its size.
 */
#include "vl_design/navigation/snack_bar.h"

#include "vl_core/time.h"
#include "vl_design/navigation/navigator.h"

#include <QTimer>

namespace vl {
namespace {

constexpr auto kShownFor = 3s;
constexpr QMargins kInset{15, 5, 15, 12};

}  // namespace

void showSnack(const QWidget* context, const QString& message, SnackKind kind)
{
    Navigator* host = Navigator::of(context);
    if (!host)
        return;
    delete host->findChild<SnackBar*>({}, Qt::FindDirectChildrenOnly);
    (new SnackBar(host, message, kind))->show();
}

SnackBar::SnackBar(QWidget* host, const QString& message, SnackKind kind)
    : VlPanel(
          row(8, {kind == SnackKind::Error ? new IconView(Icon::ErrorOutline, 16, VlTheme::kError)
                                           : nullptr,
                  expanded(paragraph(message))}),
          {.color = VlTheme::kRaised, .padding = {16, 12, 16, 12}})
{
    setParent(host);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    host->installEventFilter(this);
    place();
    // With the bar as its context, the timer is dropped if a newer message deletes the bar first.
    QTimer::singleShot(kShownFor, this, &QObject::deleteLater);
}

bool SnackBar::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        place();
    return false;
}

void SnackBar::place()
{
    const QRect room = parentWidget()->rect().marginsRemoved(kInset);
    const int wide = std::min(sizeHint().width(), room.width());
    const int high = heightForWidth(wide);
    // In a host 600 high, the room's bottom() is 587, the last row inside it. A bar 40 high starts
    // at 548 and ends 12 above the host's edge.
    setGeometry(room.center().x() - wide / 2, room.bottom() + 1 - high, wide, high);
}

}  // namespace vl
