#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"

namespace vl {

// Installs the system's package for an OCR language, with the administrator's consent; withholding
// that is a CancelledFailure. `onProgress` is first called once it is given, with a fraction from 0
// to 1 when one is known. Cancelling the task only stops the wait for an installer that has begun.
Task<Result<>> installOcrLanguagePack(QString tag,
                                      std::function<void(std::optional<double>)> onProgress);

}  // namespace vl
