#pragma once

#include "vl_design/navigation/route.h"

#include <vector>

namespace vl {

// The stack of pages, dialogs and sheets that fills the window. It owns its routes and destroys
// them from the top down. A covered page is hidden and keeps its state and its focus.
class Navigator : public QWidget {
    Q_OBJECT

public:
    Navigator();
    ~Navigator() override;

    // The navigator that holds `widget`, or null.
    static Navigator* of(const QWidget* widget);

    // Answers once the route has left the stack and been destroyed.
    Future<> push(Route* route);

    void remove(Route* route);

    // Answers once they have been destroyed.
    Task<> removeDialogsOver(Page* page);

    // Removes the top route unless it is the first. Answers whether it did.
    bool maybePop();

    void popToFirst();

    // Removes every route, and answers once they have all been destroyed.
    Future<> clear();

    Route* top() const { return stack_.empty() ? nullptr : stack_.back().route; }
    int depth() const { return int(stack_.size()); }

protected:
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Entry {
        Route* route;
        QPointer<QWidget> focus;  // where it was when the route was covered
    };

    Page* topPage() const;
    void removeRange(int first, int end);
    void updateVisibility();
    void focusTop();
    void adoptLostFocus();

    std::vector<Entry> stack_;
};

}  // namespace vl
