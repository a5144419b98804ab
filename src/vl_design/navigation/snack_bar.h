#pragma once

#include "vl_design/panels.h"

namespace vl {

enum class SnackKind { Plain, Error };

// Shows a short notice for 3 s at the bottom of the navigator that holds `context`, in place of
// the one being shown. Does nothing without a navigator.
void showSnack(const QWidget* context, const QString& message, SnackKind kind = SnackKind::Plain);

class SnackBar : public VlPanel {
    Q_OBJECT

public:
    SnackBar(QWidget* host, const QString& message, SnackKind kind);

protected:
    bool eventFilter(QObject*, QEvent* event) override;

private:
    void place();
};

}  // namespace vl
