#include "ocr_bridge/capital_i_spelling.h"

#include <QRegularExpression>

#include <algorithm>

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

// Over a bright picture, a capital I whose shadow blurs into its foot is read as the digit 1, the
// stroke with a flag: "1 think we should wait here." A numeral stands where it counts or names
// something, after a verb, a preposition or a noun; the pronoun begins a clause. So a 1 alone,
// in a line that holds no other digit, before a small letter, is I where it begins a sentence,
// or follows a comma, a dash, a quote or a word that a clause begins with; "at 1 o'clock" and
// "Room 1 is" stay, and so does a 1 before a word that follows a count and never the pronoun:
// "and 1 more", "1 of them".
QString strokeOfIAsOne(const QString& line)
{
    static const QRegularExpression lone(
        R"((?<![\p{L}\p{N}'’.,])1(?= \p{Ll})(?! (?:more|less|of|or|in|out|to|minute|hour|day|week|month|year|time|thing|way|percent)\b))");
    static const QRegularExpression clauseBefore(
        R"((^|[.!?…,;:\-–—"“‘(]["'”’)]*|\b(and|but|so|if|when|because|then|that|what|where|as|before|after|until|while|though|how|why))\s*$)",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clock(R"(^1 o['’]clock)");
    if (std::ranges::count_if(line, [](QChar c) { return c.isDigit(); }) != 1)
        return line;
    const QRegularExpressionMatch match = lone.match(line);
    if (!match.hasMatch() || clock.match(line.mid(match.capturedStart())).hasMatch()
        || !clauseBefore.match(line.left(match.capturedStart())).hasMatch())
        return line;
    QString mended = line;
    mended[match.capturedStart()] = 'I';
    return mended;
}

}  // namespace

bool beginsSentenceAfter(const QString& before, bool lineBeginsSentence)
{
    static const QRegularExpression sentenceEnd(R"((^|(?<![.…])[.!?]["'”’)]*)\s*[-–—"'“‘(\s]*$)");
    return (lineBeginsSentence || !before.trimmed().isEmpty())
           && sentenceEnd.match(before).hasMatch();
}

QString mendCapitalI(const QString& line, bool beginsSentence,
                     const std::function<bool(const QString&)>& isWord, const QString& lineAbove)
{
    // A word of letters and apostrophes.
    static const QRegularExpression word(
        R"((?<![\p{L}\p{N}'’])l([\p{Ll}'’][\p{L}'’]*)?(?![\p{L}\p{N}]))");
    static const QRegularExpression possessive(R"(['’]s?$)");
    const QString strokes = strokeOfIAsOne(line);
    QString mended = strokes;
    for (const QRegularExpressionMatch& match : word.globalMatch(strokes)) {
        const QString rest = match.captured(1);
        const QChar next = rest.isEmpty() ? QChar() : rest.front();
        const QString before = strokes.left(match.capturedStart());
        const bool startsSentence = beginsSentenceAfter(before, beginsSentence);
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
    // Nor does English write "Im" or "Ive": the apostrophe faded as the thin mark it is, and the
    // ending stands against the I.
    static const QRegularExpression joinedContractionOfI(
        R"((?<![\p{L}\p{N}'’])I(m|ve)(?![\p{L}\p{N}'’]))");
    mended.replace(joinedContractionOfI, QString(u'I') + apostrophe + QStringLiteral("\\1"));
    // Nor does a word begin with an apostrophe or a quote and the ending of a contraction ("'m",
    // "''d"): a thick outline about a large I shows Tesseract a quote. A letter in quotes ("press
    // "m"") is no contraction.
    static const QRegularExpression contractionWithoutI(
        R"((?<![\p{L}\p{N}'’"])(?:['’]{1,2}|")(m|d|ll|ve)(?![\p{L}\p{N}'’"”]))");
    mended.replace(contractionWithoutI, QString(u'I') + apostrophe + QStringLiteral("\\1"));
    // No English word ends in an apostrophe and a single stroke: in small print the two l of "'ll"
    // stand a pixel apart, and Tesseract takes them for one l, or takes the first with the
    // apostrophe and the second for an L ("I'l call", "I'L call", "we'l go"). A word of capitals
    // keeps its case ("WE'LL").
    static const QRegularExpression oneStrokeOfLl(
        R"((?<![\p{L}\p{N}'’])(\p{L}+['’])[lLI|](?![\p{L}\p{N}'’]))");
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch match = oneStrokeOfLl.match(mended, from);
        if (!match.hasMatch())
            break;
        const QString head = match.captured(1);
        const bool isCapitals = head.size() > 2 && head == head.toUpper();
        const QString ending = isCapitals ? QStringLiteral("LL") : QStringLiteral("ll");
        mended.replace(match.capturedStart(), match.capturedLength(), head + ending);
        from = match.capturedStart() + head.size() + ending.size();
    }
    // The m of "I'm" in an italic face, its last arch faint, or small print's, its arches apart, is
    // read as n or rn; no English contracts I with an n.
    static const QRegularExpression contractionWithN(
        R"((?<![\p{L}\p{N}'’])I(['’])r?n(?![\p{L}\p{N}'’]))");
    mended.replace(contractionWithN, QStringLiteral("I\\1m"));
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

QString mendOnesInWords(const QString& line, bool beginsSentence,
                        const std::function<bool(const QString&)>& isWord)
{
    static const QRegularExpression word(
        R"((?<![\p{L}\p{N}'’])[\p{Ll}'’]*1[\p{Ll}'’]*(?![\p{L}\p{N}'’]))");
    static const QRegularExpression unit(
        R"(^1(?:st|nd|rd|th|am|pm|s|m|h|k|g|x|km|kg|cm|mm|ml|ft|lb|lbs|min|sec|hr|mph|kph)$)");
    static const QRegularExpression ending(R"(['’]\p{L}*$)");
    // A number and one of the first letters is a label, of a flat, a seat or a form ("room 1b",
    // "seat 1f"), which Tesseract's dictionary cannot tell, for it passes every word of two.
    static const QRegularExpression label(R"(^1[a-h]$)");
    QString mended = line;
    for (const QRegularExpressionMatch& match : word.globalMatch(line)) {
        const QString read = match.captured();
        if (!std::ranges::any_of(read, [](QChar c) { return c.isLetter(); })
            || unit.match(read).hasMatch() || label.match(read).hasMatch())
            continue;
        const qsizetype one = read.indexOf('1');
        const auto spelt = [&](QChar letter) {
            QString text = read;
            text[one] = letter;
            return text;
        };
        const auto isKnown = [&](QChar letter) { return isWord(spelt(letter).remove(ending)); };
        if (!isKnown('i') && !isKnown('l'))
            continue;
        const QChar small = isKnown('i') ? QChar('i') : QChar('l');
        // The pronoun is a capital wherever it stands ("1'm" is "I'm").
        const bool isThePronoun =
            small == 'i' && spelt(small).remove(ending) == QStringLiteral("i");
        const bool startsSentence =
            one == 0 && beginsSentenceAfter(line.left(match.capturedStart()), beginsSentence);
        const QChar letter = startsSentence || isThePronoun ? small.toUpper() : small;
        mended[match.capturedStart() + one] = letter;
    }
    return mended;
}

// The apostrophe of a negative contraction, lost over a busy picture, leaves its t a space apart
// from the verb or joined to the next word: "isn t mine", "isn tmine". A lone t is no word, and
// where a t joined to the next word makes none but the word without it is one, the t is the
// contraction's: "isn't mine". Where it makes one, the line reads as it was drawn ("can take").
QString mendNegativeContractions(const QString& line,
                                 const std::function<bool(const QString&)>& isWord)
{
    static const QRegularExpression negative(
        R"((?<![\p{L}'’])(isn|wasn|aren|weren|don|doesn|didn|hasn|haven|hadn|couldn|wouldn|shouldn|mustn|needn|can|won|ain) t(?: (?=\p{L})|(\p{Ll}[\p{L}'’]*)?(?![\p{L}\p{N}'’])))",
        QRegularExpression::CaseInsensitiveOption);
    const QChar apostrophe = line.contains(u'’') && !line.contains('\'') ? u'’' : u'\'';
    // Where the t stands against the verb ("didnt"), no English word is so written, but for
    // "cant" and "wont", which stay.
    static const QRegularExpression joinedNegative(
        R"((?<![\p{L}\p{N}'’])(isn|wasn|aren|weren|don|doesn|didn|hasn|haven|hadn|couldn|wouldn|shouldn|mustn|needn|ain)(t)(?![\p{L}\p{N}'’]))",
        QRegularExpression::CaseInsensitiveOption);
    QString mended = QString(line).replace(joinedNegative, QStringLiteral("\\1") + apostrophe
                                                               + QStringLiteral("\\2"));
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch match = negative.match(mended, from);
        if (!match.hasMatch())
            return mended;
        from = match.capturedEnd();
        const QString joined = match.captured(2);
        if (!joined.isEmpty() && (isWord('t' + joined) || !isWord(joined)))
            continue;
        const QString contraction = match.captured(1) + apostrophe + 't';
        const QString after = joined.isEmpty() && match.captured().endsWith(' ')
                                  ? QStringLiteral(" ")
                              : joined.isEmpty() ? QString()
                                                 : ' ' + joined;
        mended.replace(match.capturedStart(), match.capturedLength(), contraction + after);
        from = match.capturedStart() + contraction.size();
    }
}

}  // namespace vl
