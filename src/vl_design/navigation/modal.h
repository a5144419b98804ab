#pragma once

#include "vl_design/layout.h"
#include "vl_design/motion.h"
#include "vl_design/navigation/route.h"

namespace vl {

// A card over a darkened page, as high as its content while the window has the room. The base of
// Dialog and BottomSheet.
class Modal : public Route {
public:
    // Shows it over the navigator that holds `context`, which then owns it. Answers once it is
    // gone.
    Future<> open(const QWidget* context);

    // Whether Escape and a click beside the card close it, as they do at first.
    void setDismissible(bool dismissible) { dismissible_ = dismissible; }

    void setMaxHeight(int height);

    // Replaces everything on the card, without padding or scrolling.
    void setContent(const LayoutItem& content);

protected:
    explicit Modal(int maxWidth);

    // The most that the card may take of the window, and where a card of `size` goes.
    virtual QSize roomForCard() const = 0;
    virtual QPoint cardPosition(QSize size, double entered) const = 0;
    virtual QRect cardShape(const QRect& card) const { return card; }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeCard();

    QSize maxSize_;
    bool dismissible_ = true;
    QBoxLayout* content_;
    QWidget* card_;
    Tween entrance_{this, 160ms};
};

// Rises from the bottom edge, with a grab bar above its scrolling body. The footer stays under
// the body, in view however long the body is.
class BottomSheet : public Modal {
public:
    explicit BottomSheet(int maxWidth = 720, double maxShareOfHeight = 0.78);

    void setBody(const LayoutItem& body, const LayoutItem& footer = {});

protected:
    QSize roomForCard() const override;
    QPoint cardPosition(QSize size, double entered) const override;
    QRect cardShape(const QRect& card) const override;

private:
    double maxShareOfHeight_;
};

}  // namespace vl
