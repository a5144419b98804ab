#pragma once

#include <QPointer>
#include <QWidget>

namespace vl {

// The slot to the left of the caption buttons.
class CaptionAccessory : public QObject {
    Q_OBJECT

public:
    ~CaptionAccessory() override;

    QWidget* content() const { return content_; }
    int width() const { return width_; }

    // Takes `content` over. What was shown before is deleted later, unless it is the same widget.
    void show(QWidget* content, int width);
    void hide() { show(nullptr, 0); }

signals:
    void changed();

private:
    QPointer<QWidget> content_;
    int width_ = 0;
};

}  // namespace vl
