/*
 * Draws the buttons from a ButtonLook and offers factories for the usual looks. A change of look,
 * icon or state goes through applyLook(), which hands the background to Clickable and has the
 * layout ask for the size again; paintEvent() then lays the icon or spinner and the text over that
 * background. ChoiceChip is a button that swaps its whole look when it is selected.
 */
#include "vl_design/controls/buttons.h"

#include <QEvent>

namespace vl {
namespace {

constexpr int kIconGap = 6;

}  // namespace

Button::Button(const QString& text, Icon icon, ButtonLook look, Action onTap)
    : Clickable({}, std::move(onTap)), look_(look), icon_(icon)
{
    // setText() derives a shortcut from an "&", so the shortcut has to be cleared after it.
    setText(text);
    setShortcut({});  // an "&" in the text is no mnemonic
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyLook();
}

void Button::setLook(ButtonLook look)
{
    look_ = look;
    applyLook();
}

void Button::setIcon(Icon icon)
{
    icon_ = icon;
    applyLook();
}

void Button::setColor(const QColor& color)
{
    // The colour affects neither the box nor the size, so a repaint is enough.
    look_.text.color = color;
    update();
}

void Button::setBusy(bool busy)
{
    // Set before setEnabled(), whose change event already runs applyLook(). The explicit call
    // below covers a button whose enabled state does not change: the spinner may need room where
    // there was no icon.
    busy_ = busy;
    setEnabled(!busy);
    applyLook();
}

// Overwrites four fields of the current look. A later setLook() replaces the look as a whole and
// so undoes this.
Button* Button::compact()
{
    look_.height = 26;
    look_.padding = 10;
    look_.iconSize = 14;
    look_.text.size = 12;
    applyLook();
    return this;
}

QSize Button::sizeHint() const
{
    if (text().isEmpty())
        return {look_.height, look_.height};
    // With a padding of 16, an icon of 18 and a text 50 wide, this gives 32 + 24 + 50 = 106.
    return {2 * look_.padding + iconRoom() + look_.text.widthOf(text()), look_.height};
}

bool Button::event(QEvent* event)
{
    // The fill depends on the enabled state, which can also change through a parent, so the look
    // is renewed on the event and not in a setter.
    if (event->type() == QEvent::EnabledChange)
        applyLook();
    // A button without text has nothing to be announced by, so its tooltip serves as the
    // accessible name.
    if (event->type() == QEvent::ToolTipChange && text().isEmpty())
        setAccessibleName(toolTip());
    return Clickable::event(event);
}

void Button::paintEvent(QPaintEvent* event)
{
    Clickable::paintEvent(event);
    QPainter painter(this);
    if (isDown())
        paintBox(painter, rect(), {.color = VlTheme::kHoverTint, .radius = look_.box.radius});
    TextStyle style = look_.text;
    // A busy button is disabled too, but its colour is not faded like that of one that cannot be
    // used.
    if (!isEnabled())
        style.color = busy_ ? VlTheme::kTextSecondary : withOpacity(VlTheme::kTextMuted, 0.7);

    const int contentWidth = text().isEmpty() ? look_.iconSize : iconRoom() + style.widthOf(text());
    // Icon and text are centred as one block. In a button narrower than its content the block
    // starts at the left edge instead of outside it.
    const int left = std::max(0, (width() - contentWidth) / 2);
    const QRectF square(left, (height() - look_.iconSize) / 2.0, look_.iconSize, look_.iconSize);
    if (busy_) {
        paintSpinner(painter, square.adjusted(1, 1, -1, -1), style.color);
        // Requested only while busy, so the paint after busy_ is cleared asks for no further
        // frame.
        ticker_.requestFrame();
    } else {
        paintIcon(painter, icon_, square, look_.iconSize, style.color);
    }
    if (!text().isEmpty())
        paintText(painter, rect().adjusted(left + iconRoom(), 0, 0, 0), text(), style);
}

int Button::iconRoom() const
{
    // The spinner takes the icon's place, so a busy button needs the room even when it has no
    // icon.
    return icon_ != Icon::None || busy_ ? look_.iconSize + kIconGap : 0;
}

void Button::applyLook()
{
    Box box = look_.box;
    // Only a visible fill is replaced; a button with a transparent box stays without one when
    // disabled.
    if (!isEnabled() && box.color.alpha() > 0)
        box.color = VlTheme::kHoverTint;
    setBackground(box, look_.hoverColor);
    updateGeometry();
}

Button* filledButton(const QString& text, Action onTap, Icon icon)
{
    return new Button(text, icon,
                      {.text = {.weight = 600, .color = VlTheme::kOnPrimary},
                       .box = {.color = VlTheme::kPrimary, .radius = VlTheme::kRadiusPill},
                       .hoverColor = mixed(VlTheme::kPrimary, VlTheme::kWhite, 0.14),
                       .padding = 20},
                      std::move(onTap));
}

Button* outlinedButton(const QString& text, Action onTap, Icon icon)
{
    return new Button(
        text, icon,
        {.text = {.weight = 500, .color = VlTheme::kPrimary},
         .box = {.borderColor = withOpacity(VlTheme::kWhite, 0.2), .radius = VlTheme::kRadiusPill},
         .hoverColor = withOpacity(VlTheme::kPrimary, 0.1)},
        std::move(onTap));
}

Button* textButton(const QString& text, Action onTap, Icon icon)
{
    return new Button(text, icon,
                      {.text = {.weight = 500, .color = VlTheme::kPrimary}, .padding = 14},
                      std::move(onTap));
}

Button* iconButton(Icon icon, const QString& tooltip, Action onTap, int iconSize, int size)
{
    auto* button = new Button({}, icon,
                              {.text = {.color = VlTheme::kTextSecondary},
                               .box = {.radius = VlTheme::kRadiusSmall},
                               .height = size,
                               .iconSize = iconSize},
                              std::move(onTap));
    // Set after construction with an empty text, so that event() also takes it as the accessible
    // name.
    button->setToolTip(tooltip);
    return button;
}

ChoiceChip::ChoiceChip(const QString& text, Action onTap, const QColor& color)
    : Button(text, Icon::None, {}, std::move(onTap)), color_(color)
{
    // Has to come first, as setChecked() has no effect on a button that is not checkable.
    // nextCheckState() does nothing, so a click leaves the state alone and only setSelected()
    // changes it.
    setCheckable(true);
    setSelected(false);
}

void ChoiceChip::setSelected(bool selected)
{
    setChecked(selected);
    const QColor fill = selected ? withOpacity(color_, 0.16) : VlTheme::kRaised;
    // The look is built anew each time, so changes made by setColor() or compact() do not outlast
    // a selection.
    setLook(
        {.text = {.size = 12, .color = selected ? color_ : VlTheme::kTextSecondary},
         .box = {fill, selected ? withOpacity(color_, 0.5) : VlTheme::kHairline,
                 VlTheme::kRadiusPill},
         .hoverColor = selected ? withOpacity(color_, 0.24) : mixed(fill, VlTheme::kWhite, 0.06),
         .height = 28,
         .padding = 12});
}

}  // namespace vl
