/*
 * Counts by code point, since an ideograph from 0x20000 up takes two UTF-16 units.
 */
#include "vl_core/cjk.h"

#include "vl_core/unicode.h"

namespace vl {

int ideographCount(QStringView text)
{
    int count = 0;
    forEachCodePoint(text, [&](char32_t c) { count += isIdeograph(c) ? 1 : 0; });
    return count;
}

bool containsCjk(const QString& text)
{
    return ideographCount(text) > 0;
}

}  // namespace vl
