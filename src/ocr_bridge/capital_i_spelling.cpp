#include "ocr_bridge/capital_i_spelling.h"

#include <QRegularExpression>

namespace vl {
namespace {

bool isVowel(QChar c)
{
    return QStringLiteral("aeiou").contains(c);
}

// Of the words that the dictionary knows with an I and with an l, a few are names that subtitles
// say far more often than English writes the word of small letters: "lan" is none, and "lain", the
// past participle of lie, follows a form of have, at most a word away ("had long lain"), and the
// have may end the line above. Where the picture could not tell the two letters apart, these read
// as the names, Ian and Iain. Every other such pair, as "lone" and "Ione" or "la" and "Ia", keeps
// its l: the word of small letters is the commoner there.
bool isNameRatherThanWord(const QString& rest, const QString& before)
{
    static const QRegularExpression afterHave(
        R"((?<![\p{L}'’])(?:have|has|had|having|haven['’]t|hasn['’]t|hadn['’]t|\p{L}+['’](?:ve|d|s))[^\p{L}]+(?:\p{L}+[^\p{L}]+)?$)",
        QRegularExpression::CaseInsensitiveOption);
    if (rest == QStringLiteral("an"))
        return true;
    return rest == QStringLiteral("ain") && !afterHave.match(before).hasMatch();
}

}  // namespace

QString mendCapitalI(const QString& line, bool beginsSentence,
                     const std::function<bool(const QString&)>& isWord, const QString& lineAbove)
{
    // A word of letters and apostrophes, and whether only the start of a sentence lies before it.
    static const QRegularExpression word(
        R"((?<![\p{L}\p{N}'’])l([\p{Ll}'’][\p{L}'’]*)?(?![\p{L}\p{N}]))");
    static const QRegularExpression sentenceEnd(R"((^|[.!?…]["'”’)]*)\s*[-–—"'“‘(\s]*$)");
    static const QRegularExpression possessive(R"(['’]s?$)");
    QString mended = line;
    for (const QRegularExpressionMatch& match : word.globalMatch(line)) {
        const QString rest = match.captured(1);
        const QChar next = rest.isEmpty() ? QChar() : rest.front();
        const QString before = line.left(match.capturedStart());
        const bool startsSentence =
            (beginsSentence || !before.trimmed().isEmpty()) && sentenceEnd.match(before).hasMatch();
        // Of a possessive, the word without its ending.
        const QString stem = QString(rest).remove(possessive);
        const bool isI = rest.isEmpty() || next == '\'' || next == u'’'
                         || (!isVowel(next) && next != 'l' && next != 'y')
                         || (isWord('I' + stem)
                             && (startsSentence || !isWord('l' + stem)
                                 || isNameRatherThanWord(stem, lineAbove + ' ' + before)));
        if (isI)
            mended[match.capturedStart()] = 'I';
    }
    // The apostrophe of a contraction of I, a small mark a cell apart from the I in a monospaced
    // face, may be taken for a speck and left out, and the ending stands a space apart from the I:
    // "I d like", "I ll tell her". No English writes these with a space. The two strokes of "ll"
    // may be read as other strokes, as the I is, but "I II" is two numerals.
    static const QRegularExpression contractionOfI(
        R"((?<![\p{L}\p{N}'’])I (m|d|ve|(?!II)[lI|]{2})(?![\p{L}\p{N}'’]))");
    // The apostrophe put back is the one the line's other words have.
    const QChar apostrophe = mended.contains(u'’') && !mended.contains('\'') ? u'’' : u'\'';
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch match = contractionOfI.match(mended, from);
        if (!match.hasMatch())
            break;
        const QString ending = match.captured(1).size() == 2 && match.captured(1) != "ve"
                                   ? QStringLiteral("ll")
                                   : match.captured(1);
        mended.replace(match.capturedStart(), match.capturedLength(),
                       QString(u'I') + apostrophe + ending);
        from = match.capturedStart() + 2 + ending.size();
    }
    // No English word is an upright stroke and "st" but the ordinal, which Tesseract reads "lst",
    // "Ist", "ist" or "Ast" wherever the 1 lost its flag or took its outline for more, and may part
    // from its ending: "came Ist in the race", "the I st of May", "the 2Ist century"; a stammer
    // that the word it begins follows, "I st-stopped", "I st... stopped", stays. Where the space
    // before it was lost, a stroke that ends no word before "st" is the 1: "thelst" is "the 1st",
    // where only the word before it is known. The "ist" and "yst" of words, as of "egoist" and
    // "analyst", stay.
    static const QRegularExpression firstOrdinal(
        R"((?<![\p{L}'’])(\p{N}*)(?:[Iil|!A]st|[Il|] st(?![-‐.…\s]*st))(?![\p{L}\p{N}]))");
    static const QRegularExpression joinedOrdinal(
        R"((?<![\p{L}'’])(\p{L}{2,})[Il|!]st(?![\p{L}\p{N}]))");
    mended.replace(firstOrdinal, QStringLiteral("\\11st"));
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch match = joinedOrdinal.match(mended, from);
        if (!match.hasMatch())
            return mended;
        from = match.capturedEnd();
        if (isWord(match.captured(1)) && !isWord(match.captured())) {
            mended.replace(match.capturedStart(), match.capturedLength(),
                           match.captured(1) + QStringLiteral(" 1st"));
            from += 1;
        }
    }
}

}  // namespace vl
