#pragma once

#include <QBoxLayout>
#include <QWidget>

namespace vl {

// Arranges the home section: its two lists side by side where there is the room, else stacked.
class HomeLayout : public QWidget {
public:
    struct Parts {
        QWidget* quickOpenBar;
        QWidget* recents;
        QWidget* vocabulary;
        QWidget* versionLine;
    };

    explicit HomeLayout(const Parts& parts);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QBoxLayout* sections_;
    QBoxLayout* margins_;
};

}  // namespace vl
