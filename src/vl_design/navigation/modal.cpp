/*
 * Fits a card to its content, darkens the page beneath it and closes it on Escape or a click
 * beside it. open() pushes the modal onto a navigator and starts entrance_, whose steps call
 * placeCard(). That asks the subclass for room and position and moves the card. The card is a
 * child widget, but its background is painted by the modal, so a move needs a repaint of both.
 */
#include "vl_design/navigation/modal.h"

#include "vl_design/controls/scroll_area.h"
#include "vl_design/navigation/navigator.h"
#include "vl_design/panels.h"

#include <QKeyEvent>

namespace vl {

Modal::Modal(int maxWidth)
    : maxSize_(maxWidth, QWIDGETSIZE_MAX), content_(column(0)), card_(widgetOf(content_))
{
    // The default constraint would make the content's minimum size the card's own, and
    // setGeometry() could then not shrink the card below it in a small window.
    content_->setSizeConstraint(QLayout::SetNoConstraint);
    card_->setParent(this);
    setAttribute(Qt::WA_NoMousePropagation);
    entrance_.onChange([this](double) { placeCard(); });
}

Future<> Modal::open(const QWidget* context)
{
    if (Navigator* navigator = Navigator::of(context)) {
        navigator->push(this);
        entrance_.animateTo(1);
    } else {
        // Deletion is deferred, so closed() can still be called below, and its future resolves in
        // the destructor.
        deleteLater();
    }
    return closed();
}

void Modal::setMaxHeight(int height)
{
    maxSize_.setHeight(height);
    card_->updateGeometry();
}

void Modal::setContent(const LayoutItem& content)
{
    clearLayout(content_);
    append(content_, content);
}

bool Modal::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // The modal has no layout of its own, so a LayoutRequest from changed content has to be
    // answered here.
    if (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show)
        placeCard();
    return Route::event(event);
}

void Modal::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), mixed(VlTheme::kTransparent, VlTheme::kScrim, entrance_.value()));
    // The hairline keeps the card's edge and corners in sight where it meets an edge of the page
    // beneath, as that of every other raised card does.
    paintBox(
        painter, cardShape(card_->geometry()),
        {.color = VlTheme::kRaised, .borderColor = VlTheme::kHairline, .radius = VlTheme::kRadius});
}

void Modal::mousePressEvent(QMouseEvent* event)
{
    if (dismissible_ && !card_->geometry().contains(event->pos()))
        dismiss();
}

void Modal::keyPressEvent(QKeyEvent* event)
{
    if (dismissible_ && event->key() == Qt::Key_Escape)
        dismiss();
}

void Modal::placeCard()
{
    QSize size = roomForCard().boundedTo(maxSize_).expandedTo({0, 0});
    // In a window of 1000 by 800, a sheet with the default limits gets room for 720 by 624.
    // Content that wants a height of 300 gets 300, and content that wants 900 is held to 624.
    const int wanted = card_->hasHeightForWidth() ? card_->heightForWidth(size.width())
                                                  : card_->sizeHint().height();
    size.setHeight(std::min(size.height(), wanted));
    const QRect place(cardPosition(size, entrance_.value()), size);
    if (place != card_->geometry()) {
        card_->setGeometry(place);
        update();
    }
}

BottomSheet::BottomSheet(int maxWidth, double maxShareOfHeight)
    : Modal(maxWidth), maxShareOfHeight_(maxShareOfHeight)
{}

void BottomSheet::setBody(const LayoutItem& body, const LayoutItem& footer)
{
    auto* grabBar = new VlPanel({}, {.color = withOpacity(VlTheme::kWhite, 0.2),
                                     .borderColor = VlTheme::kTransparent,
                                     .padding = {}});
    grabBar->setFixedSize(36, 4);
    const bool footed = footer.widget || footer.layout;
    setContent(column(0, {gap(10), aligned(Qt::AlignHCenter, grabBar), gap(8),
                          expanded(new ScrollArea(padded({24, 6, 24, footed ? 14 : 20}, body),
                                                  ScrollArea::Height::Content)),
                          footed ? padded({24, 0, 24, 20}, footer) : nullptr}));
}

QSize BottomSheet::roomForCard() const
{
    return {width(), qRound(height() * maxShareOfHeight_)};
}

QPoint BottomSheet::cardPosition(QSize size, double entered) const
{
    constexpr int kRise = 48;
    // With a window height of 800 and a card of 300, the top moves from 548 at 0 to 500 at 1.
    return {(width() - size.width()) / 2, height() - size.height() + qRound(kRise * (1 - entered))};
}

QRect BottomSheet::cardShape(const QRect& card) const
{
    return card.adjusted(0, 0, 0, int(VlTheme::kRadius));  // the lower corners lie outside
}

}  // namespace vl
