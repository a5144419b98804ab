#pragma once

#include "vl_core/result.h"

#include <QByteArray>
#include <QStringList>

// Subtitle files come in many encodings. Everything here blocks and may run on any thread.
namespace vl {

// The system's character-set conversion, tried under each name that a charset goes by.
struct PlatformCharsetDecoder {
    static QStringList aliasesOf(const QString& charset);

    // Absent when the bytes are not valid in `charset`.
    static std::optional<QString> decode(const QString& charset, QByteArrayView bytes);
};

struct PlatformCharsetEncoder {
    // Absent when `charset` cannot hold the text.
    static std::optional<QByteArray> encode(const QString& charset, const QString& text);
};

struct SubtitleText {
    QString text;
    // "UTF-8", "UTF-8 (BOM)", "UTF-16 LE", "UTF-16 BE", "GB18030", "BIG5" or "Latin-1"
    QString encoding;
};

// Finds out the encoding. Only an empty or unreadable file fails, with a ParseFailure: bytes that
// are nothing else are "Latin-1", read as Windows-1252 when they are that.
struct SubtitleTextReader {
    static Result<SubtitleText> read(const QString& path);
    static Result<SubtitleText> decode(QByteArrayView bytes);
};

// `text` in the encoding and with the line endings of `source`.
Result<QByteArray> encodeLikeSource(const SubtitleText& source, QString text);

}  // namespace vl
