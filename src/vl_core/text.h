#pragma once

#include <QString>

#include <optional>

namespace vl {

// `text` trimmed; absent when nothing is left of it.
inline std::optional<QString> nonBlank(const std::optional<QString>& text)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

// `text` without the characters that would end a header line.
inline QString oneLine(QString text)
{
    return text.remove('\r').remove('\n');
}

}  // namespace vl
