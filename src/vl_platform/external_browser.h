#pragma once

#include "vl_core/result.h"

namespace vl {

struct SystemExternalBrowser {
    // Hands an http or https address to the user's browser, without a shell.
    static Result<> open(const QString& address);
};

}  // namespace vl
