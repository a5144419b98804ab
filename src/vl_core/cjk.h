#pragma once

#include <QString>

namespace vl {

// Whether `c` is a Chinese character. Kana, Hangul and CJK punctuation are not.
constexpr bool isIdeograph(char32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF)
           || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FA1F);
}

int ideographCount(QStringView text);

// Whether `text` holds an ideograph, which makes it Chinese for look-ups and cards.
bool containsCjk(const QString& text);

}  // namespace vl
