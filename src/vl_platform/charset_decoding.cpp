#include "vl_platform/charset_decoding.h"

#include "vl_core/bytes.h"
#include "vl_platform/files.h"

#include <QScopeGuard>

#include <iconv.h>

#include <algorithm>

namespace vl {
namespace {

constexpr QByteArrayView kUtf8Mark = "\xEF\xBB\xBF";
constexpr QByteArrayView kLittleEndianMark = "\xFF\xFE";
constexpr QByteArrayView kBigEndianMark = "\xFE\xFF";

std::optional<QByteArray> convert(const QString& from, const QString& to, QByteArrayView bytes)
{
    iconv_t converter = iconv_open(qPrintable(to), qPrintable(from));
    if (reinterpret_cast<std::intptr_t>(converter) == -1)
        return std::nullopt;
    const auto release = qScopeGuard([&] { iconv_close(converter); });

    constexpr qsizetype kLargestGrowth = 4;
    QByteArray converted(bytes.size() * kLargestGrowth + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    char* out = converted.data();
    auto inLeft = static_cast<size_t>(bytes.size());
    auto outLeft = static_cast<size_t>(converted.size());
    // Anything but 0 is an error or a lossy conversion. The second call flushes a held character.
    if (iconv(converter, &in, &inLeft, &out, &outLeft) != 0
        || iconv(converter, nullptr, nullptr, &out, &outLeft) != 0)
        return std::nullopt;
    converted.chop(static_cast<qsizetype>(outLeft));
    return converted;
}

QString decodeUtf16(QByteArrayView bytes, bool littleEndian)
{
    QString text;
    text.reserve(bytes.size() / 2);
    for (ByteReader reader(bytes); reader.remaining() >= 2;)
        text.append(QChar(littleEndian ? reader.u16le() : reader.u16be()));
    return text;
}

QByteArray encodeUtf16(const QString& text, bool littleEndian)
{
    const auto append = littleEndian ? appendLittleEndian<char16_t> : appendBigEndian<char16_t>;
    QByteArray bytes;
    append(bytes, QChar::ByteOrderMark);
    for (const QChar unit : text)
        append(bytes, unit.unicode());
    return bytes;
}

// Some tools write UTF-16 without a mark. No other encoding puts NUL bytes into text, while in
// UTF-16 every ASCII character (the digits and colons of each timing, every line end) has one in
// its high byte: at odd offsets in little endian, at even ones in big endian. Ideographs such as
// U+4E00 put a few on the other side, and NUL padding falls on both alike.
std::optional<bool> unmarkedUtf16IsLittleEndian(QByteArrayView bytes)
{
    qsizetype odd = 0;
    qsizetype even = 0;
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
        even += bytes[at] == '\0';
        odd += bytes[at + 1] == '\0';
    }
    const qsizetype units = bytes.size() / 2;
    const qsizetype most = std::max(odd, even);
    if (most < units / 8 || most <= 2 * std::min(odd, even))
        return std::nullopt;
    return odd > even;
}

// Western subtitle files are mostly Windows-1252, which is Latin-1 with curly quotes, dashes and
// the like where Latin-1 has invisible control characters; a file holding a byte that it leaves
// undefined is read as plain Latin-1, and written back the way it was read.
QString decodeSingleByte(QByteArrayView bytes)
{
    const auto text = convert("WINDOWS-1252", "UTF-8", bytes);
    return text ? QString::fromUtf8(*text) : QString::fromLatin1(bytes);
}

std::optional<QByteArray> encodeSingleByte(const QString& text)
{
    if (auto bytes = convert("UTF-8", "WINDOWS-1252", text.toUtf8()))
        return bytes;
    if (QString::fromLatin1(text.toLatin1()) == text)
        return text.toLatin1();
    return std::nullopt;
}

qsizetype privateUseCount(const QString& text)
{
    return std::ranges::count_if(
        text, [](QChar unit) { return unit.category() == QChar::Other_PrivateUse; });
}

// Western text read as GB18030 or Big5 turns each accented letter or curly quote, with the
// letter after it, into one character glued to a Latin word: "don’t" becomes "don抰". Chinese
// text has its characters among each other.
bool isWesternMisread(const QString& text)
{
    qsizetype others = 0;
    qsizetype glued = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].unicode() < 0x80 || text[at].isLowSurrogate())
            continue;
        ++others;
        const QChar before = at > 0 ? text[at - 1] : QChar();
        glued += before.unicode() < 0x80 && before.isLetter();
    }
    return glued * 2 > others;
}

// Ordinary Big5 is valid GB18030 too, but read that way its punctuation and its commonest
// characters fall into the private use area.
std::optional<SubtitleText> decodeLegacyChinese(QByteArrayView bytes)
{
    std::optional<SubtitleText> best;
    for (const QString charset : {"gb18030", "big5"}) {
        const auto text = PlatformCharsetDecoder::decode(charset, bytes);
        if (!text || text->trimmed().isEmpty() || isWesternMisread(*text))
            continue;
        if (!best || privateUseCount(*text) < privateUseCount(best->text))
            best = SubtitleText{*text, charset.toUpper()};
    }
    return best;
}

}  // namespace

QStringList PlatformCharsetDecoder::aliasesOf(const QString& charset)
{
    const QString name = charset.trimmed().toLower();
    if (name == "gb18030" || name == "gbk" || name == "gb2312")
        return {"gb18030", "GB18030", "gbk", "GBK", "gb2312", "GB2312", "cp936"};
    if (name == "big5")
        return {"big5", "BIG5", "cp950", "CP950", "big5-hkscs", "BIG5-HKSCS"};
    return {charset};
}

std::optional<QString> PlatformCharsetDecoder::decode(const QString& charset, QByteArrayView bytes)
{
    for (const QString& alias : aliasesOf(charset)) {
        if (const auto utf8 = convert(alias, "UTF-8", bytes); utf8 && !utf8->isEmpty())
            return QString::fromUtf8(*utf8);
    }
    return std::nullopt;
}

std::optional<QByteArray> PlatformCharsetEncoder::encode(const QString& charset,
                                                         const QString& text)
{
    for (const QString& alias : PlatformCharsetDecoder::aliasesOf(charset)) {
        if (auto bytes = convert("UTF-8", alias, text.toUtf8()))
            return bytes;
    }
    return std::nullopt;
}

Result<SubtitleText> SubtitleTextReader::read(const QString& path)
{
    const auto bytes = readFile(path);
    if (!bytes)
        return Err(ParseFailure("读取字幕失败", bytes.error().cause));
    return decode(*bytes);
}

Result<SubtitleText> SubtitleTextReader::decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return Err(ParseFailure("字幕文件为空"));
    if (bytes.startsWith(kUtf8Mark))
        return SubtitleText{QString::fromUtf8(bytes.sliced(kUtf8Mark.size())), "UTF-8 (BOM)"};
    if (bytes.startsWith(kLittleEndianMark))
        return SubtitleText{decodeUtf16(bytes.sliced(2), true), "UTF-16 LE"};
    if (bytes.startsWith(kBigEndianMark))
        return SubtitleText{decodeUtf16(bytes.sliced(2), false), "UTF-16 BE"};
    if (const auto littleEndian = unmarkedUtf16IsLittleEndian(bytes))
        return SubtitleText{decodeUtf16(bytes, *littleEndian),
                            *littleEndian ? "UTF-16 LE" : "UTF-16 BE"};
    if (bytes.isValidUtf8())
        return SubtitleText{QString::fromUtf8(bytes), "UTF-8"};
    if (auto chinese = decodeLegacyChinese(bytes))
        return std::move(*chinese);
    return SubtitleText{decodeSingleByte(bytes), "Latin-1"};
}

Result<QByteArray> encodeLikeSource(const SubtitleText& source, QString text)
{
    text.replace("\r\n", "\n").replace('\r', '\n');
    if (source.text.contains("\r\n"))
        text.replace('\n', "\r\n");

    const QString label = source.encoding.trimmed().toUpper();
    if (label == "UTF-8")
        return text.toUtf8();
    if (label == "UTF-8 (BOM)")
        return text.toUtf8().prepend(kUtf8Mark);
    if (label == "UTF-16 LE" || label == "UTF-16 BE")
        return encodeUtf16(text, label.endsWith("LE"));
    if (label == "LATIN-1") {
        if (auto bytes = encodeSingleByte(text))
            return std::move(*bytes);
        return Err(
            StorageFailure("原字幕是 Latin-1 编码，正文包含它无法表示的字符；请另存为 .srt"));
    }
    if (auto bytes = PlatformCharsetEncoder::encode(label, text))
        return std::move(*bytes);
    return Err(StorageFailure("无法按原字幕的 " + label + " 编码写回；请另存为 .srt 文件"));
}

}  // namespace vl
