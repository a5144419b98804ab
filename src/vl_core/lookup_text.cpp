/*
 * Builds a comparison key in three ordered steps: lower-casing, replacement through a folding
 * table, then collapsing of white space. The table is built from kFoldings on the first call and
 * reused unchanged by later ones. "Élan" and "elan" thus share the key "elan".
 */
#include "vl_core/lookup_text.h"

#include "vl_core/unicode.h"

#include <QHash>

namespace vl {
namespace {

struct Folding {
    QStringView plain;
    QStringView characters;
};

// Lower-case forms suffice because the lookup runs on lower-cased text. A replacement may be
// longer than its character: "æ" gives "ae".
constexpr Folding kFoldings[] = {
    {u"a", u"àáâãäåāăą"}, {u"c", u"çćĉċč"}, {u"d", u"ďđð"},       {u"e", u"èéêëēĕėęě"},
    {u"g", u"ĝğġģ"},      {u"h", u"ĥħ"},    {u"i", u"ìíîïĩīĭįı"}, {u"j", u"ĵ"},
    {u"k", u"ķ"},         {u"l", u"ĺļľł"},  {u"n", u"ñńņňŉ"},     {u"o", u"òóôõöøōŏő"},
    {u"r", u"ŕŗř"},       {u"s", u"śŝşš"},  {u"t", u"ţťŧ"},       {u"u", u"ùúûüũūŭůűų"},
    {u"w", u"ŵ"},         {u"y", u"ýÿŷ"},   {u"z", u"źżž"},       {u"ae", u"æ"},
    {u"oe", u"œ"},        {u"ss", u"ß"},    {u"th", u"þ"},        {u"'", u"`´ʼ‘’‛"},
};

QHash<QChar, QStringView> makeFoldingTable()
{
    constexpr char16_t kFirstCombiningMark = 0x300;
    constexpr char16_t kLastCombiningMark = 0x36F;
    QHash<QChar, QStringView> table;
    for (const auto& [plain, characters] : kFoldings) {
        for (const QChar character : characters)
            table.insert(character, plain);
    }
    // An empty replacement drops the mark, so "e" followed by U+0301 gets the same key as "é".
    for (char16_t mark = kFirstCombiningMark; mark <= kLastCombiningMark; ++mark)
        table.insert(mark, u"");
    return table;
}

}  // namespace

QString normalizeLookupText(const QString& text)
{
    static const QHash<QChar, QStringView> table = makeFoldingTable();
    QString folded;
    folded.reserve(text.size());
    for (const QChar unit : text.toLower()) {
        // No ASCII letter is a key of the table, so these can skip the hash lookup.
        const auto plain = isAsciiLetter(unit.unicode()) ? table.end() : table.find(unit);
        if (plain == table.end())
            folded += unit;
        else
            folded += *plain;
    }
    // Comes last, since a dropped mark can leave two blanks side by side.
    return collapseWhiteSpace(folded);
}

}  // namespace vl
