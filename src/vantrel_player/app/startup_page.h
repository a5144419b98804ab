#pragma once

#include "vl_core/failure.h"
#include "vl_design/controls/clickable.h"
#include "vl_design/labels.h"
#include "vl_design/navigation/route.h"

namespace vl {

// What the window shows while the services start, and when they could not.
class StartupPage : public Page {
public:
    // The page goes back to its loading panel before it calls `onRetry`.
    explicit StartupPage(Action onRetry);

    void showFailure(const Failure& failure);

private:
    Label* message_;
    QWidget* loading_;
    QWidget* failure_;
};

}  // namespace vl
