/*
 * Gives checkable buttons three looks: a switch with a sliding knob, a check box and a radio
 * button. The button base keeps the checked state and the paint code reads it. User callbacks hang
 * on clicked, which setChecked does not emit, while the knob follows toggled and so moves for
 * both.
 */
#include "vl_design/controls/toggles.h"

#include "vl_design/icon.h"

namespace vl {
namespace {

constexpr int kMarkRoom = 28;

}  // namespace

Switch::Switch(bool on, std::function<void(bool)> onChanged) : Clickable({})
{
    setFixedSize(36, 20);
    setCheckable(true);
    connect(this, &Switch::toggled, this, [this](bool now) { knob_.animateTo(now ? 1 : 0); });
    // Comes after the connection above, so that the knob hears of an initial state that is on.
    setChecked(on);
    if (onChanged)
        connect(this, &Switch::clicked, this, std::move(onChanged));
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : 0.4);
    const QColor track = mixed(withOpacity(VlTheme::kWhite, 0.2), VlTheme::kPrimary, knob_.value());
    paintBox(painter, rect(),
             {mixed(track, VlTheme::kWhite, 0.06 * hoverAmount()),
              hasFocus() ? VlTheme::kText : VlTheme::kTransparent, VlTheme::kRadiusPill});
    const double inset = height() * 0.15;
    // In a switch of 36 by 20 the cell travels from 0 to 16, and an inset of 3 leaves a knob 14
    // across. All sizes derive from the widget's, so other fixed sizes work too.
    const QRectF cell(knob_.value() * (width() - height()), 0, height(), height());
    paintBox(painter, cell.adjusted(inset, inset, -inset, -inset),
             {.color = VlTheme::kWhite, .radius = VlTheme::kRadiusPill});
}

CheckBox::CheckBox(const QString& text, bool checked, std::function<void(bool)> onChanged)
    : Clickable({})
{
    setText(text);
    setCheckable(true);
    setChecked(checked);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (onChanged)
        connect(this, &CheckBox::clicked, this, std::move(onChanged));
}

QSize CheckBox::sizeHint() const
{
    // Without text it is just the square of the mark.
    return {kMarkRoom + (text().isEmpty() ? 0 : TextStyle().widthOf(text()) + 6), kMarkRoom};
}

void CheckBox::paintEvent(QPaintEvent* event)
{
    Clickable::paintEvent(event);
    const Icon radio = isChecked() ? Icon::RadioButtonChecked : Icon::RadioButtonUnchecked;
    const Icon box = isChecked() ? Icon::CheckBox : Icon::CheckBoxOutlineBlank;
    const QColor idle = mixed(VlTheme::kTextMuted, VlTheme::kText, hoverAmount());
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1 : 0.4);
    // RadioButton has no painting of its own; being exclusive is what selects the round icons
    // here.
    paintIcon(painter, autoExclusive() ? radio : box, QRectF(0, 0, kMarkRoom, height()), 18,
              isChecked() ? VlTheme::kPrimary : idle);
    paintText(painter, rect().adjusted(kMarkRoom + 2, 0, 0, 0), text(), {});
}

RadioButton::RadioButton(const QString& text, bool checked, Action onChosen)
    : CheckBox(text, checked, {})
{
    setAutoExclusive(true);
    // A click on the chosen button cannot uncheck it but still emits clicked, so onChosen must
    // bear repeated calls.
    if (onChosen)
        connect(this, &RadioButton::clicked, this, std::move(onChosen));
}

}  // namespace vl
