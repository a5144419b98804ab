/*
 * Widgets that each stroke one vector path; the base class holds the path and the pen and paints,
 * while the subclasses supply the path.
 */
#pragma once

#include <QPainterPath>
#include <QWidget>

namespace vl {

// Lines in a square of 24 units, scaled to the icon's size.
class StrokeIcon : public QWidget {
public:
    void setColor(const QColor& color);

protected:
    StrokeIcon(double stroke, const QColor& color, int size);

    // Replaces the whole drawing; nothing is stroked before the first call.
    void setPath(QPainterPath path);
    void paintEvent(QPaintEvent*) override;

private:
    QPainterPath path_;
    // In units of the square, so the line grows with the icon.
    double stroke_;
    QColor color_;
};

class HomeIcon : public StrokeIcon {
public:
    HomeIcon(const QColor& color, int size);
};

enum class AppNavigationIconKind { Library, Learning, Profile, Collapse, Expand };

class AppNavigationIcon : public StrokeIcon {
public:
    AppNavigationIcon(AppNavigationIconKind kind, const QColor& color, int size = 22);

    void setKind(AppNavigationIconKind kind);
};

}  // namespace vl
