#pragma once

#include "vl_design/controls/clickable.h"
#include "vl_design/icon.h"

namespace vl {

struct ButtonLook {
    TextStyle text;  // its colour is the icon's too
    Box box{.radius = VlTheme::kRadiusPill};
    QColor hoverColor = VlTheme::kHoverTint;
    int height = 36;
    int padding = 16;  // beside a text; a button without one is square
    int iconSize = 18;
};

// An icon, a text or both. Disable it with `setEnabled`.
class Button : public Clickable {
    Q_OBJECT

public:
    Button(const QString& text, Icon icon, ButtonLook look, Action onTap = {});

    const ButtonLook& look() const { return look_; }
    void setLook(ButtonLook look);
    void setIcon(Icon icon);
    void setColor(const QColor& color);

    // Shows a spinner in the icon's place and disables the button; false enables it again.
    void setBusy(bool busy);

    // The small form, for rows and bars. Answers the button, for use inside a layout.
    Button* compact();

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int iconRoom() const;
    void applyLook();

    ButtonLook look_;
    Icon icon_;
    bool busy_ = false;
    FrameTicker ticker_{this};
};

Button* filledButton(const QString& text, Action onTap, Icon icon = Icon::None);
Button* outlinedButton(const QString& text, Action onTap, Icon icon = Icon::None);
Button* textButton(const QString& text, Action onTap, Icon icon = Icon::None);

// A square of `size`, announced by its tooltip.
Button* iconButton(Icon icon, const QString& tooltip, Action onTap, int iconSize = 18,
                   int size = 32);

// One of a few choices, such as a filter. A tap only reports; the owner selects.
class ChoiceChip : public Button {
public:
    ChoiceChip(const QString& text, Action onTap, const QColor& color = VlTheme::kPrimary);

    void setSelected(bool selected);

protected:
    void nextCheckState() override {}

private:
    QColor color_;
};

}  // namespace vl
