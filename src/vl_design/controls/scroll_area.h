#pragma once

#include "vl_design/layout.h"

#include <QScrollArea>

namespace vl {

// Scrolls its content vertically, without a frame or a background. The bar floats over the right
// edge. For long lists there is VirtualList.
class ScrollArea : public QScrollArea {
public:
    enum class Height {
        Fill,     // takes the room that it is given
        Content,  // as high as its content, while there is room: for dialogs
    };

    explicit ScrollArea(const LayoutItem& content, Height height = Height::Fill);

    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override { return {0, 0}; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
};

}  // namespace vl
