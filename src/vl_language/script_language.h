#pragma once

#include <QString>

#include <optional>

namespace vl {

// "zh" or "en" when `text` has enough letters and four fifths of them are of that script.
std::optional<QString> detectScriptLanguage(const QString& text);

}  // namespace vl
