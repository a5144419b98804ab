/*
 * Trims and collapses text by shared rules for what is blank. Collapsing starts from the trimmed
 * text, so the runs it meets lie between other characters.
 */
#include "vl_core/unicode.h"

namespace vl {
namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr char32_t kNextLine = 0x85;

bool isWhiteSpace(char32_t c)
{
    return QChar::isSpace(c) || c == kByteOrderMark;
}

}  // namespace

// Single UTF-16 units suffice, since no white space lies outside the basic plane.
QString trimWhiteSpace(QStringView text)
{
    while (!text.isEmpty() && isWhiteSpace(text.front().unicode()))
        text = text.sliced(1);
    while (!text.isEmpty() && isWhiteSpace(text.back().unicode()))
        text.chop(1);
    return text.toString();
}

QString collapseWhiteSpace(QStringView text)
{
    // Compacts in place: `length` never passes the position being read, so no unread character is
    // overwritten.
    QString result = trimWhiteSpace(text);
    qsizetype length = 0;
    bool inRun = false;
    for (const QChar unit : result) {
        // U+0085 is trimmed at the ends but kept inside the text, where it also ends a run of
        // blanks.
        const bool blank = isWhiteSpace(unit.unicode()) && unit.unicode() != kNextLine;
        if (!blank || !inRun)
            result[length++] = blank ? QChar(' ') : unit;
        inRun = blank;
    }
    result.truncate(length);
    return result;
}

// White space at the ends goes too, and punctuation between words stays: " «Hello, world!»" gives
// "Hello, world".
QString trimPunctuation(QStringView text)
{
    return trimmedTo(text, [](char32_t c) { return QChar::isLetterOrNumber(c); });
}

}  // namespace vl
