#pragma once

#include <QString>

#include <optional>

namespace vl {

// The two-letter language of a tag such as "en_US" or "eng"; absent when it names none.
std::optional<QString> primaryLanguageOf(const std::optional<QString>& tag);

// Whether the English phoneme model can judge the text. Without a language, its writing decides.
bool supportsEnglishPhonemes(const std::optional<QString>& localeHint,
                             const QString& referenceText);

}  // namespace vl
