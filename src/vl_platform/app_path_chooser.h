#pragma once

#include "vl_async/task.h"
#include "vl_core/result.h"

#include <QStringList>

#include <functional>

namespace vl {

enum class PathSelectionMode { Open, Save };

struct PathSelectionRequest {
    PathSelectionMode mode = PathSelectionMode::Open;
    QStringList extensions;  // without dots
    std::optional<QString> suggestedName;
    QString label;
};

// Shows a file dialog. Answers the chosen path, or nothing when the user cancelled.
using AppPathChooser = std::function<Task<Result<std::optional<QString>>>(PathSelectionRequest)>;

}  // namespace vl
