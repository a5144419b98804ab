#pragma once

#include "vl_design/panels.h"

#include <QTimer>

namespace vl {

class Label;
struct Notice;

// The latest notice, for a few seconds. An error is red and stays twice as long.
class StatusPill : public VlPanel {
public:
    StatusPill();

    void showStatus(const Notice& notice);

private:
    explicit StatusPill(Label* text);

    Label* text_;
    QTimer lifetime_;
};

}  // namespace vl
