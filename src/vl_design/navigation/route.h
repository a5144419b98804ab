#pragma once

#include "vl_async/future.h"

#include <QPointer>
#include <QWidget>

namespace vl {

// One layer of the Navigator's stack, as large as the window. The top one gets the keys that its
// focused widget leaves, and Tab stays inside it.
class Route : public QWidget {
    Q_OBJECT

public:
    ~Route() override;

    // Leaves the stack and is deleted later, so its own flows may call this. A page takes the
    // dialogs over it along.
    void dismiss();

    // Answers once the route has been destroyed.
    Future<> closed() const { return closed_.future(); }

signals:
    // It has left the stack and is about to be deleted.
    void dismissed();

protected:
    Route();

    bool focusNextPrevChild(bool next) override;

private:
    Promise<> closed_;
};

// A whole screen on the window's background.
class Page : public Route {
    Q_OBJECT

public:
    Page();

    // A page that is not opaque has no background and leaves the page below it in sight.
    bool isOpaque() const { return autoFillBackground(); }
    void setOpaque(bool opaque);

signals:
    // Another page came over it, or the last page over it went. Dialogs do not count.
    void covered();
    void uncovered();

    void opacityChanged();
};

}  // namespace vl
