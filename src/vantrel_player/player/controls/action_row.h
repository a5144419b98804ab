#pragma once

#include <QWidget>

namespace vl {

// The transport between two groups of actions or, where that does not fit, above them.
class ActionRow : public QWidget {
public:
    struct Pieces {
        QWidget* left;
        QWidget* transport;
        QWidget* right;
    };

    explicit ActionRow(const Pieces& pieces);

    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    struct Places {
        QRect left;
        QRect transport;
        QRect right;
    };

    Places inOneLine(int width) const;
    Places stacked(int width) const;
    Places placesFor(int width) const;

    Pieces pieces_;
};

}  // namespace vl
