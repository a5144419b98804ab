/*
 * Cleans up text for the subtitle readers. Preparation comes before any splitting into lines,
 * while span removal and normalizing turn a cue's raw text into plain text.
 */
#include "vl_subtitle_core/text/plain_text.h"

#include "vl_core/unicode.h"

#include <QStringTokenizer>

namespace vl {

QString prepareSubtitleText(QString text)
{
    if (text.contains(QChar::ByteOrderMark))  // removing would copy a shared text all the same
        text.remove(QChar::ByteOrderMark);
    if (!text.contains(u'\r'))
        return text;
    QString prepared;
    prepared.reserve(text.size());
    bool afterReturn = false;
    for (const QStringView piece : qTokenize(std::as_const(text), u'\r')) {
        // A return that stands alone becomes a line feed; one before a line feed just vanishes.
        // "a\r\nb\rc" splits into "a", "\nb" and "c" and comes out as "a\nb\nc".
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
    for (const QStringView line : qTokenize(text, u'\n')) {
        const QString content = collapseWhiteSpace(line);
        if (content.isEmpty())
            continue;
        if (!plain.isEmpty())
            plain += u'\n';
        plain += content;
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
        // A span that is too short is left for a later copy: with "<", ">" and a minimum of 1,
        // "a<>b<i>c" becomes "a<>bc".
        if (end - content >= minimumContent) {
            kept += QStringView(text).sliced(copied, start - copied);
            copied = end + 1;
        }
        start = text.indexOf(open, end + 1);
    }
    // `copied` is still 0 only if nothing was removed, and then the text is returned as it came.
    return copied == 0 ? text : kept.append(QStringView(text).sliced(copied));
}

}  // namespace vl
