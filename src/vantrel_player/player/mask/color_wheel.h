#pragma once

#include <QWidget>

namespace vl {

// A colour as the learner set it. A QColor forgets the hue of black.
struct Hsv {
    double hue = 0;  // as a share of the circle
    double saturation = 0;
    double value = 0;

    static Hsv of(const QColor& color);
    QColor toRgb() const;
};

// Picks a hue, clockwise from the right, and a saturation, from the centre outwards.
class ColorWheel : public QWidget {
    Q_OBJECT

public:
    ColorWheel();

    void setColor(const Hsv& color);

signals:
    void picked(double hue, double saturation);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Hsv color_;
};

}  // namespace vl
