#include "vl_subtitle_core/text/plain_text.h"

#include <QStringTokenizer>

namespace vl {
namespace {

constexpr QChar kNextLine(0x85);

bool isBlank(QChar character)
{
    return character.isSpace() || character == QChar::ByteOrderMark;
}

QStringView trimBlanks(QStringView line)
{
    while (!line.isEmpty() && isBlank(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && isBlank(line.back()))
        line.chop(1);
    return line;
}

void appendCollapsed(QString& out, QStringView line)
{
    bool afterBlank = false;
    for (const QChar character : line) {
        const bool blank = isBlank(character) && character != kNextLine;
        if (!blank)
            out += character;
        else if (!afterBlank)
            out += u' ';
        afterBlank = blank;
    }
}

}  // namespace

QString prepareSubtitleText(QString text)
{
    text.remove(QChar::ByteOrderMark);
    if (!text.contains(u'\r'))
        return text;
    QString prepared;
    prepared.reserve(text.size());
    bool afterReturn = false;
    for (const QStringView piece : qTokenize(std::as_const(text), u'\r')) {
        if (afterReturn && !piece.startsWith(u'\n'))
            prepared += u'\n';
        prepared += piece;
        afterReturn = true;
    }
    return prepared;
}

QString normalizePlainText(QStringView text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QStringView line : qTokenize(text, u'\n')) {
        const QStringView content = trimBlanks(line);
        if (content.isEmpty())
            continue;
        if (!plain.isEmpty())
            plain += u'\n';
        appendCollapsed(plain, content);
    }
    return plain;
}

QString removeSpans(const QString& text, QStringView open, QChar close, int minimumContent)
{
    QString kept;
    qsizetype copied = 0;
    for (qsizetype start = text.indexOf(open); start >= 0;) {
        const qsizetype content = start + open.size();
        const qsizetype end = text.indexOf(close, content);
        if (end < 0)
            break;
        if (end - content >= minimumContent) {
            kept += QStringView(text).sliced(copied, start - copied);
            copied = end + 1;
        }
        start = text.indexOf(open, end + 1);
    }
    return copied == 0 ? text : kept.append(QStringView(text).sliced(copied));
}

}  // namespace vl
