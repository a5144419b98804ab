#pragma once

#include <QWidget>

namespace vl {

// A top-level window without the system's frame, which can still be resized at its edges.
class FramelessWindow : public QWidget {
public:
    FramelessWindow();

protected:
    // `view` fills the window from now on.
    void attachChildView(QWidget* view);

    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* resizeBorder_;
};

}  // namespace vl
