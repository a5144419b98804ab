#pragma once

#include "vl_async/scope.h"
#include "vl_core/time.h"

namespace vl {

class WebViews;

// Finds the medium of a page that makes its address by script, by loading it out of sight.
class WebMediaCapture {
public:
    explicit WebMediaCapture(WebViews& views, Duration timeout = 15s)
        : views_(views), timeout_(timeout)
    {}

    // The first manifest or medium that the page asks for. Cancels a capture under way.
    Future<Result<QString>> capture(const QString& pageUri);

    void dispose() { running_.cancel(); }

private:
    Task<Result<QString>> watch(QString pageUri);

    WebViews& views_;
    Duration timeout_;
    Scope running_;
};

}  // namespace vl
