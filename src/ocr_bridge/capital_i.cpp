#include "ocr_bridge/capital_i.h"

#include <QRegularExpression>

namespace vl {
namespace {

bool isVowel(QChar c)
{
    return QStringLiteral("aeiou").contains(c);
}

}  // namespace

QString mendCapitalI(const QString& line, bool beginsSentence,
                     const std::function<bool(const QString&)>& isWord)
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
                         || (isWord('I' + stem) && (startsSentence || !isWord('l' + stem)));
        if (isI)
            mended[match.capturedStart()] = 'I';
    }
    return mended;
}

}  // namespace vl
