/*
 * Builds boxed panels, section captions and hint cards from layout items. VlPanel paints its box
 * behind the child that its layout holds, and HintCard adds an icon and a text whose emptiness
 * decides whether the card is shown.
 */
#include "vl_design/panels.h"

namespace vl {

VlPanel::VlPanel(const LayoutItem& child, const PanelLook& look)
    : box_{look.color, look.borderColor, look.radius}
{
    setLayout(padded(look.padding, child));
}

void VlPanel::setColors(const QColor& color, const QColor& borderColor)
{
    box_.color = color;
    box_.borderColor = borderColor;
    update();
}

void VlPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBox(painter, rect(), box_);
}

VlSectionLabel::VlSectionLabel(const QString& title, const LayoutItem& trailing)
    : VlSectionLabel(
          label(title.toUpper(),
                {.size = 11, .weight = 600, .color = VlTheme::kTextMuted, .letterSpacing = 1.4}),
          trailing)
{}

VlSectionLabel::VlSectionLabel(QWidget* titleContent, const LayoutItem& trailing)
{
    // A layout takes the whole room as it is, while a single widget is pushed to the right by a
    // stretch.
    const LayoutItem rest = trailing.layout ? trailing : row(0, {stretch, trailing});
    setLayout(row(8, {titleContent, expanded(rest)}));
}

HintCard::HintCard(const QString& text, const QColor& tone, Icon icon)
    : HintCard(paragraph(text, {.size = 12, .color = tone}), tone, icon)
{}

HintCard::HintCard(Label* text, const QColor& tone, Icon icon)
    : VlPanel(row(8, {aligned(Qt::AlignTop, new IconView(icon, 16, tone)), expanded(text)}),
              {.color = withOpacity(tone, 0.1),
               .borderColor = withOpacity(tone, 0.25),
               .radius = VlTheme::kRadiusSmall,
               .padding = {12, 10, 12, 10}}),
      text_(text)
{
    // An explicit hide() lasts when the parent is shown later, so an empty card takes no room in
    // its layout.
    if (text->text().isEmpty())
        hide();
}

void HintCard::setText(const QString& text)
{
    text_->setText(text);
    // Showing a card that has no parent yet would open it as a window of its own.
    setVisible(!text.isEmpty());
}

}  // namespace vl
