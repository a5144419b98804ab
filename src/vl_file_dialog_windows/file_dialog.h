#pragma once

#include "vl_async/task.h"
#include "vl_platform/messenger.h"

#include <QStringList>

namespace vl {

enum class VlFileDialogMode { Open, Save };

// The application's end of the file-dialog channel. The messenger must outlive it.
class VlFileDialogWindows {
public:
    using Answer = tl::expected<std::optional<QString>, MethodError>;

    explicit VlFileDialogWindows(Messenger& messenger) : messenger_(messenger) {}

    // The chosen path, or nothing when the user cancelled. `extensions` have no dots.
    Task<Answer> show(QStringList extensions, QString label, VlFileDialogMode mode,
                      std::optional<QString> suggestedName) const;

private:
    Messenger& messenger_;
};

}  // namespace vl
