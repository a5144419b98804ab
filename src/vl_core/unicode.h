#pragma once

#include <QString>

namespace vl {

struct CodePoint {
    char32_t value;
    int width;  // in UTF-16 units
};

// The code point at `offset`, which lies inside `text`. An unpaired surrogate stands for itself.
inline CodePoint codePointAt(QStringView text, qsizetype offset)
{
    const QChar unit = text[offset];
    if (unit.isHighSurrogate() && offset + 1 < text.size() && text[offset + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(unit, text[offset + 1]), 2};
    return {unit.unicode(), 1};
}

// Calls `visit(char32_t)` for every code point of `text`.
template <class Visitor>
void forEachCodePoint(QStringView text, Visitor visit)
{
    for (qsizetype offset = 0; offset < text.size();) {
        const CodePoint point = codePointAt(text, offset);
        visit(point.value);
        offset += point.width;
    }
}

// `text` from the first to the last code point for which `keep(char32_t)` holds.
template <class Predicate>
QString trimmedTo(QStringView text, Predicate keep)
{
    qsizetype first = text.size();
    qsizetype end = 0;
    for (qsizetype offset = 0; offset < text.size();) {
        const CodePoint point = codePointAt(text, offset);
        if (keep(point.value)) {
            first = std::min(first, offset);
            end = offset + point.width;
        }
        offset += point.width;
    }
    return first < end ? text.sliced(first, end - first).toString() : QString();
}

constexpr bool isAsciiLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool isAsciiDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// Without the white space at both ends, U+FEFF included.
QString trimWhiteSpace(QStringView text);

// Trimmed, and with every run of white space made one blank.
QString collapseWhiteSpace(QStringView text);

// Without what is neither a letter nor a number at both ends.
QString trimPunctuation(QStringView text);

}  // namespace vl
