#pragma once

#include <QString>

namespace vl {

// The key under which a text is looked up and compared: lower case, Latin diacritics folded,
// apostrophes plain, white space collapsed. Punctuation stays.
QString normalizeLookupText(const QString& text);

}  // namespace vl
