#pragma once

#include "vl_design/icon.h"
#include "vl_design/layout.h"

#include <optional>

namespace vl {

// Dragging it moves the window; its child still gets clicks, and a text field its selections.
class CaptionDragArea : public QWidget {
public:
    explicit CaptionDragArea(const LayoutItem& child);

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canDragFrom(QPoint windowPoint) const;

    std::optional<QPoint> downAt_;
};

// The strip at the top of a page: a drag area that keeps its content clear of the caption buttons.
class TopBar : public CaptionDragArea {
public:
    enum class Rule { Below, None };

    explicit TopBar(const LayoutItem& content, Rule rule = Rule::Below, int leftPadding = 12);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void applyInset();

    Rule rule_;
    int leftPadding_;
};

// The content of a section's top bar.
QBoxLayout* sectionHeading(Icon icon, const QString& title);

}  // namespace vl
