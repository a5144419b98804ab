/*
 * Splits two texts into units and aligns them by edit distance, and separately judges which script
 * a text is written in. split does the groundwork: its units carry a key for comparing and a text
 * for display. compareShadowing feeds the keys to align, which walks the distance table backwards
 * to recover the edits. The script check works on single code points and needs no units.
 */
#include "vl_core/shadowing_diff.h"

#include "vl_core/cjk.h"
#include "vl_core/edit_distance.h"
#include "vl_core/unicode.h"

#include <span>

namespace vl {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Holds both apostrophes too, so split must ask belongsToWord before it looks here.
constexpr Range kSeparators[] = {
    {'\t', '\n'},     {'\r', '\r'},     {' ', '/'},       {':', '@'},
    {'[', '`'},       {'{', '~'},       {0x2000, 0x206F}, {0x3000, 0x303F},
    {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65},
};
constexpr Range kLatinLetters[] = {
    {'A', 'Z'}, {'a', 'z'}, {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x24F}};
constexpr Range kKanaAndHangul[] = {
    {0x1100, 0x11FF}, {0x3041, 0x30FF}, {0x3131, 0x318E}, {0xAC00, 0xD7A3}};

bool isIn(std::span<const Range> ranges, char32_t c)
{
    return std::ranges::any_of(ranges, [c](Range r) { return c >= r.first && c <= r.last; });
}

// An apostrophe before a word is a quotation mark or an elision, and neither is heard.
bool belongsToWord(char32_t c, bool inWord)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || (inWord && (c == '\'' || c == U'’'));
}

struct Split {
    std::vector<DisplayUnit> units;
    QString leading;
};

// A separator is appended to the unit before it, or to `leading` when there is none, so `leading`
// and the unit texts joined give back the input. "It's 你好!" becomes "It's ", "你" and "好!", with
// the keys "it's", "你" and "好".
Split split(const QString& text)
{
    Split result;
    auto& units = result.units;
    bool inWord = false;
    forEachCodePoint(text, [&](char32_t c) {
        const QString character = QStringView(QChar::fromUcs4(c)).toString();
        const bool ofWord = belongsToWord(c, inWord);
        if (!ofWord && isIn(kSeparators, c)) {
            (units.empty() ? result.leading : units.back().text) += character;
        } else {
            // A character outside ASCII words is a unit of its own and ends the word before it:
            // "café" gives "caf" and "é".
            if (!ofWord || !inWord)
                units.emplace_back();
            units.back().text += character;
            units.back().key += c == U'’' ? "'" : character.toLower();
        }
        inWord = ofWord;
    });
    return result;
}

QStringList keysOf(const std::vector<DisplayUnit>& units)
{
    QStringList keys;
    for (const DisplayUnit& unit : units)
        keys += unit.key;
    return keys;
}

std::vector<DiffPiece> align(const std::vector<DisplayUnit>& expected,
                             const std::vector<DisplayUnit>& spoken)
{
    const auto distance = editDistances(keysOf(expected), keysOf(spoken));
    std::vector<DiffPiece> pieces;
    std::size_t i = expected.size();
    std::size_t j = spoken.size();
    while (i > 0 || j > 0) {
        const bool paired = i > 0 && j > 0;
        // Equal keys can be paired at once, since that never costs more than another step.
        if (paired && expected[i - 1].key == spoken[j - 1].key)
            pieces.push_back({expected[--i].text, DiffOp::Match, spoken[--j].key});
        else if (paired && distance[i][j] == distance[i - 1][j - 1] + 1)
            pieces.push_back(
                {expected[--i].text, DiffOp::Replace, trimWhiteSpace(spoken[--j].text)});
        else if (i > 0 && distance[i][j] == distance[i - 1][j] + 1)
            pieces.push_back({expected[--i].text, DiffOp::Delete, std::nullopt});
        else
            pieces.push_back({spoken[--j].text, DiffOp::Insert, std::nullopt});
    }
    // The pieces were collected from the end of the text.
    std::ranges::reverse(pieces);
    return pieces;
}

}  // namespace

std::vector<DisplayUnit> displayUnits(const QString& text)
{
    return split(text).units;
}

QStringList comparableUnits(const QString& text)
{
    return keysOf(displayUnits(text));
}

ShadowingDiff compareShadowing(const QString& expected, const QString& spoken)
{
    const auto [units, leading] = split(expected);
    ShadowingDiff diff{.pieces = align(units, displayUnits(spoken)),
                       .expectedCount = static_cast<int>(units.size()),
                       .leading = leading};
    diff.matchedCount =
        static_cast<int>(std::ranges::count(diff.pieces, DiffOp::Match, &DiffPiece::op));
    return diff;
}

WritingScript dominantWritingScript(const QString& text)
{
    std::int64_t latin = 0;
    std::int64_t cjk = 0;
    std::int64_t other = 0;
    forEachCodePoint(text, [&](char32_t c) {
        if (isIn(kLatinLetters, c))
            ++latin;
        else if (isIdeograph(c) || isIn(kKanaAndHangul, c))
            ++cjk;
        else if (!isAsciiDigit(c) && !isIn(kSeparators, c))
            ++other;
    });
    // Digits and separators are not counted at all. Letters of other scripts stay out of the
    // shares below, but outvote the known ones when they are more.
    const std::int64_t known = latin + cjk;
    if (known == 0 || other > known)
        return WritingScript::Other;
    // Four fifths in whole numbers: 8 Latin and 2 CJK characters give 40 >= 40 and count as Latin,
    // while 7 and 3 reach neither bound and give Other.
    if (5 * latin >= 4 * known)
        return WritingScript::Latin;
    return 5 * cjk >= 4 * known ? WritingScript::Cjk : WritingScript::Other;
}

bool isWritingScriptMismatch(const QString& a, const QString& b)
{
    const WritingScript first = dominantWritingScript(a);
    const WritingScript second = dominantWritingScript(b);
    // Other is no evidence, so an empty or mixed text never makes a mismatch.
    return first != second && first != WritingScript::Other && second != WritingScript::Other;
}

}  // namespace vl
