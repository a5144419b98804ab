#pragma once

#include <QWidget>

namespace vl {

// A continuous value from 0 to 1; a vertical slider has 1 at its top.
class Slider : public QWidget {
    Q_OBJECT

public:
    explicit Slider(Qt::Orientation orientation = Qt::Horizontal);

    double value() const { return value_; }
    void setValue(double value);  // silently

    bool isDragging() const { return dragging_; }

    QSize sizeHint() const override;

signals:
    void moved(double value);     // by the user
    void released(double value);  // the user's change has ended

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineF track() const;

    Qt::Orientation orientation_;
    double value_ = 0;
    bool dragging_ = false;
};

}  // namespace vl
