#pragma once

#include <QStringList>

#include <optional>

namespace vl {

// The arguments with file: addresses and relative paths made absolute, as shells and desktop
// launchers pass those. Switches and other addresses stay as they are.
QStringList withAbsolutePaths(QStringList arguments);

// The medium to open at start: the first absolute path. It need not exist.
std::optional<QString> launchPathFromArgs(const QStringList& arguments);

}  // namespace vl
