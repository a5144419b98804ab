#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vl {

// Shows every widget's `toolTip` in our look, as plain text and inside the window. The theme
// installs it on the application.
class Tooltips : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kShowDelay{350};
    static constexpr std::chrono::milliseconds kHideDelay{180};

    explicit Tooltips(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFor(QWidget* widget);
    void hide();

    QPointer<QWidget> subject_;
    QPointer<QWidget> bubble_;
    QTimer hideTimer_;
};

// Where a box of `size` goes in the window of `anchor`: `distance` below it, or above when only
// that fits, aligned left, centred or right, and always inside the window.
QRect placedBeside(const QWidget* anchor, QSize size, int distance, Qt::Alignment alignment);

}  // namespace vl
