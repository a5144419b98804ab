#pragma once

#include <QIcon>
#include <QWidget>

namespace vl {

// The letters "VL" on a rounded square.
class BrandMark : public QWidget {
public:
    explicit BrandMark(int size);

protected:
    void paintEvent(QPaintEvent*) override;
};

// The picture of assets/vantrel_player.svg, for task bars that find no desktop entry.
QIcon applicationIcon();

}  // namespace vl
