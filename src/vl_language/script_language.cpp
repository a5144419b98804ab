/*
 * Calls a text zh or en when at least four fifths of its ideographs and ASCII letters, 20 or more
 * together, are of one kind.
 */
#include "vl_language/script_language.h"

#include "vl_core/cjk.h"
#include "vl_core/unicode.h"

namespace vl {

std::optional<QString> detectScriptLanguage(const QString& text)
{
    constexpr std::int64_t kMinLetters = 20;
    const std::int64_t ideographs = ideographCount(text);
    const std::int64_t latin =
        std::ranges::count_if(text, [](QChar unit) { return isAsciiLetter(unit.unicode()); });
    const std::int64_t letters = ideographs + latin;
    if (letters < kMinLetters)
        return std::nullopt;
    // 16 ideographs among 20 letters pass (80 >= 80), 15 do not (75 < 80).
    if (5 * ideographs >= 4 * letters)
        return "zh";
    if (5 * latin >= 4 * letters)
        return "en";
    return std::nullopt;
}

}  // namespace vl
