#pragma once

#include <QString>

#include <optional>

namespace vl {

// The Chinese name of a track's language code, regional variants told apart. A code that is not
// known is answered as it is, and a missing one as "未标注语言".
QString languageDisplayName(const std::optional<QString>& code);

}  // namespace vl
