#pragma once

#include "vl_design/motion.h"
#include "vl_design/theme.h"

#include <QWidget>

namespace vl {

// Shows how far work has come, or only that it goes on.
class ProgressIndicator : public QWidget {
public:
    // From 0 to 1; absent, as at first, while that is not known.
    std::optional<double> value() const { return value_; }
    void setValue(std::optional<double> value);

protected:
    explicit ProgressIndicator(const QColor& color) : color_(color) {}

    QColor color_;
    FrameTicker ticker_{this};

private:
    std::optional<double> value_;
};

class ProgressBar : public ProgressIndicator {
public:
    explicit ProgressBar(int height = 4, const QColor& color = VlTheme::kPrimary);

protected:
    void paintEvent(QPaintEvent*) override;
};

class Spinner : public ProgressIndicator {
public:
    explicit Spinner(int size = 16, const QColor& color = VlTheme::kPrimary);

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace vl
