#pragma once

#include <QString>

// The text operations that the subtitle readers share. Each takes time linear in its input.
namespace vl {

// Without byte-order marks, and with a line feed for every kind of line end.
QString prepareSubtitleText(QString text);

// Every line trimmed and with single blanks between its words; no empty lines.
QString normalizePlainText(QStringView text);

// Without the spans from `open` to the next `close`. One that is never closed stays, and so does
// one with fewer than `minimumContent` characters inside.
QString removeSpans(const QString& text, QStringView open, QChar close, int minimumContent = 0);

}  // namespace vl
