#pragma once

#include "vl_design/labels.h"
#include "vl_design/layout.h"

namespace vl {

struct PanelLook {
    QColor color = VlTheme::kSurface;
    QColor borderColor = VlTheme::kHairline;
    double radius = VlTheme::kRadius;
    QMargins padding{16, 16, 16, 16};
};

// Content on a rounded, bordered box.
class VlPanel : public QWidget {
public:
    explicit VlPanel(const LayoutItem& child, const PanelLook& look = {});

    void setColors(const QColor& color, const QColor& borderColor);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Box box_;
};

// A small caption above a section, with `trailing` filling the room at its right.
class VlSectionLabel : public QWidget {
public:
    explicit VlSectionLabel(const QString& title, const LayoutItem& trailing = {});
    explicit VlSectionLabel(QWidget* titleContent, const LayoutItem& trailing = {});
};

// A tinted box with an icon and a wrapping text: a hint, a warning, an error.
class HintCard : public VlPanel {
public:
    explicit HintCard(const QString& text, const QColor& tone = VlTheme::kPrimary,
                      Icon icon = Icon::InfoOutline);

    // An empty text hides the card.
    void setText(const QString& text);

private:
    HintCard(Label* text, const QColor& tone, Icon icon);

    Label* text_;
};

}  // namespace vl
