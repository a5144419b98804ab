/*
 * Picks the useful part out of pasted text by trying readings in a fixed order. Input that already
 * starts like a local path is kept whole; otherwise a link is searched for, then a media path, and
 * the trimmed input is the last resort. The link and path searches signal failure with an empty
 * string, which moves the parse on to the next reading.
 */
#include "vl_core/online_input.h"

#include <QRegularExpression>

namespace vl {
namespace {

// With Unicode properties, \s also matches the ideographic space U+3000, which therefore ends a
// link.
constexpr auto kOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
const QString kMediaExtension = R"(\.(?:mp4|mkv|m4v|mov|webm|avi|flv|ts|rmvb|wmv|m3u8|mpd))";

// A closing bracket that the link itself has opened belongs to it.
QString withoutTrailingPunctuation(QString link)
{
    // Brackets are judged by count: "a_(b))." loses the dot, then one bracket, and stops at
    // "a_(b)", where the counts are equal.
    const auto endsInPunctuation = [&] {
        const QChar last = link.back();
        if (last == ')' || last == ']')
            return link.count(last) > link.count(last == ')' ? '(' : '[');
        return QStringView(u".,;:!?").contains(last);
    };
    while (!link.isEmpty() && endsInPunctuation())
        link.chop(1);
    return link;
}

QString firstLink(const QString& text)
{
    static const QRegularExpression kLink(
        R"((?:https?://|magnet:\?|www\.|vantrel-netdrive://)[^\s"'<>“”‘’，。；：！？、（）【】《》「」]+)",
        kOptions);
    // Ideographs that follow a separator are a part of the address, not a note behind it.
    static const QRegularExpression kNote(R"((?<=[A-Za-z0-9])\p{Han}+$)", kOptions);
    // The trackers inside a magnet link are not what was meant.
    if (text.startsWith("magnet:", Qt::CaseInsensitive))
        return {};
    // Punctuation goes first because kNote is anchored to the end: in "ab12看看!" the "!" would hide
    // the note.
    const QString link = withoutTrailingPunctuation(kLink.match(text).captured());
    return withoutTrailingPunctuation(QString(link).remove(kNote));
}

// The path may contain blanks and ends at the first media extension that no letter, digit, slash
// or further suffix follows. "open /v/a.mp4.mkv now" thus gives "/v/a.mp4.mkv", not "/v/a.mp4".
QString firstMediaPath(const QString& text)
{
    static const QRegularExpression kPath(R"((?<![A-Za-z0-9/:])(?:[A-Z]:[\\/]|\\\\|/)[^"\n]*?)"
                                              + kMediaExtension + R"((?![A-Za-z0-9/\\]|\.\w))",
                                          kOptions);
    const QString path = text.contains("://") ? QString() : kPath.match(text).captured();
    // Also drops a match that starts with "//", which the pattern admits but looksLikeLocalPath
    // does not.
    return OnlineInput::looksLikeMediaFile(path) ? path : QString();
}

}  // namespace

OnlineInput OnlineInput::parse(const QString& input)
{
    const QString whole = input.trimmed();
    if (looksLikeLocalPath(whole))
        return {whole};
    QString found = firstLink(whole);
    if (found.isEmpty())
        found = firstMediaPath(whole);
    return found.isEmpty() ? OnlineInput{whole} : OnlineInput{found, found != whole};
}

// Accepts a drive letter with a slash, a double backslash, or a single "/". A "://" anywhere rules
// the text out, even behind a valid start.
bool OnlineInput::looksLikeLocalPath(const QString& text)
{
    static const QRegularExpression kStart(R"(^(?:[A-Za-z]:[\\/]|\\\\|/(?!/)))");
    return !text.contains("://") && text.trimmed().contains(kStart);
}

bool OnlineInput::looksLikeMediaFile(const QString& text)
{
    static const QRegularExpression kEnd(kMediaExtension + '$', kOptions);
    return looksLikeLocalPath(text) && text.trimmed().contains(kEnd);
}

}  // namespace vl
