/*
 * Cuts addresses as plain text and joins them again, so that whatever is not being changed stays
 * as written. split() is the base of nearly all of it: its five parts, joined in order, give back
 * the input, and the accessors, the origin, the loopback tests and the resolving of references
 * read those parts. UrlResolver prepares the base's folder once for plain relative references and
 * hands the others to resolveUrl(). The query functions split first and decode percent escapes
 * last.
 */
#include "vl_core/url.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace vl {
namespace {

// Every part keeps its delimiter, so that an empty part differs from an absent one.
struct UrlParts {
    QString scheme;     // "https:"
    QString authority;  // "//host:443"
    QString path;
    QString query;     // "?a=1"
    QString fragment;  // "#top"

    QString joined() const { return scheme + authority + path + query + fragment; }
};

// By the pattern of RFC 3986, appendix B, by hand: a playlist may hold a million addresses.
UrlParts split(const QString& url)
{
    const QStringView text(url);
    // Answers the index of the first character from `from` on that does not belong, or the size of
    // the text when all of them do.
    const auto endOfRun = [&](qsizetype from, auto belongs) {
        while (from < text.size() && belongs(text[from]))
            ++from;
        return from;
    };
    const auto isSchemeChar = [](QChar c) {
        return (c.isLetterOrNumber() && c.unicode() < 128) || c == '+' || c == '.' || c == '-';
    };
    UrlParts parts;
    qsizetype at = 0;
    // A scheme starts with an ASCII letter and ends at a colon that directly follows its run of
    // characters. In "a/b:c" the run stops at "/", so the scheme stays empty and the whole text is
    // a path.
    if (!text.isEmpty() && text[0].isLetter() && text[0].unicode() < 128) {
        const qsizetype colon = endOfRun(1, isSchemeChar);
        if (colon < text.size() && text[colon] == ':')
            at = colon + 1;
    }
    parts.scheme = url.first(at);
    // Each take moves `at` on, so the parts have to be taken in the order in which they stand in
    // the address.
    const auto take = [&](QString& part, qsizetype end) {
        part = url.sliced(at, end - at);
        at = end;
    };
    if (text.sliced(at).startsWith(u"//"))
        take(parts.authority,
             endOfRun(at + 2, [](QChar c) { return c != '/' && c != '?' && c != '#'; }));
    take(parts.path, endOfRun(at, [](QChar c) { return c != '?' && c != '#'; }));
    if (at < text.size() && text[at] == '?')
        take(parts.query, endOfRun(at, [](QChar c) { return c != '#'; }));
    // The runs above stop only at a delimiter or the end, so what is left is empty or starts with
    // "#".
    take(parts.fragment, text.size());
    return parts;
}

// Keeps a stack of segments from which ".." takes the last: "/a/b/../c" leaves "", "a" and "c",
// joined to "/a/c".
QString withoutDotSegments(const QString& path)
{
    const QStringList segments = path.split('/');
    // The empty segment before a leading "/" must never be removed, or "/../a" would turn into the
    // relative "a".
    const qsizetype root = path.startsWith('/') ? 1 : 0;
    QStringList kept;
    for (const QString& segment : segments) {
        if (segment == ".." && kept.size() > root)
            kept.removeLast();
        if (segment != "." && segment != "..")
            kept.append(segment);
    }
    // A path that ends in a dot segment names a folder and keeps its final slash: "/a/b/.."
    // becomes "/a/". Splitting an empty path still gives one empty segment, so last() is valid.
    if (segments.last() == "." || segments.last() == "..")
        kept.append(QString());
    return kept.join('/');
}

bool hasDotSegment(QStringView path)
{
    for (const QStringView segment : path.tokenize(u'/')) {
        if (segment == u"." || segment == u"..")
            return true;
    }
    return false;
}

QString folderOf(const UrlParts& url)
{
    // A host without a path has the root as its folder; without the slash, "a.ts" would be glued
    // to the host name. A relative path without any slash gives an empty folder.
    if (url.path.isEmpty() && !url.authority.isEmpty())
        return "/";
    return url.path.left(url.path.lastIndexOf('/') + 1);
}

int defaultPortOf(const QString& scheme)
{
    if (scheme == "http")
        return 80;
    return scheme == "https" ? 443 : -1;
}

}  // namespace

QString schemeOf(const QString& url)
{
    return split(url).scheme.remove(':').toLower();
}

QString hostOf(const QString& url)
{
    // The last "@" ends the user part, so "me@x@host" gives "host".
    const QString host = split(url).authority.mid(2).section('@', -1).toLower();
    // An IPv6 host contains colons itself and therefore ends at its bracket: "[::1]:80" gives
    // "::1".
    return host.startsWith('[') ? host.mid(1).section(']', 0, 0) : host.section(':', 0, 0);
}

QString pathOf(const QString& url)
{
    return split(url).path;
}

std::optional<QString> originOf(const QString& url)
{
    const QString host = hostOf(url);
    if (host.isEmpty())
        return std::nullopt;
    const QString scheme = schemeOf(url);
    // hostOf() has taken the brackets off an IPv6 host, so they are put back here.
    QString origin = scheme + "://" + (host.contains(':') ? '[' + host + ']' : host);
    // An empty port, or the scheme's own, names the same server as none.
    const QString hostAndPort = split(url).authority.mid(2).section('@', -1);
    // Searching after the last "]" keeps the colons of an IPv6 host out of the port. Without a
    // bracket lastIndexOf() gives -1, and the search starts at 0.
    const QString port = hostAndPort.mid(hostAndPort.lastIndexOf(']') + 1).section(':', 1);
    bool numeric = false;
    const int number = port.toInt(&numeric);
    if (!port.isEmpty() && !(numeric && number == defaultPortOf(scheme)))
        origin += ':' + (numeric ? QString::number(number) : port);
    return origin + '/';
}

bool isLoopbackHost(const QString& host)
{
    QString name = host.toLower();
    // A fully qualified name may end in a dot, and "localhost." is the same host as "localhost".
    if (name.endsWith('.'))
        name.chop(1);
    if (name == "localhost" || name.endsWith(".localhost"))
        return true;
    QHostAddress address;
    if (!address.setAddress(name.startsWith('[') ? name.mid(1).chopped(1) : name))
        return false;
    bool isIpv4 = false;
    if (const quint32 ipv4 = address.toIPv4Address(&isIpv4); isIpv4)
        address = QHostAddress(ipv4);
    return address.isLoopback() || address == QHostAddress::AnyIPv4
           || address == QHostAddress::AnyIPv6;
}

bool isLoopbackUrl(const QString& url)
{
    return isLoopbackHost(hostOf(url));
}

bool mayLeadTo(const QString& source, const QString& target)
{
    return !isLoopbackUrl(target) || isLoopbackUrl(source);
}

bool isHttpUrl(const QString& url)
{
    const QString scheme = schemeOf(url);
    return scheme == "http" || scheme == "https";
}

QString resolveUrl(const QString& base, const QString& reference)
{
    const UrlParts from = split(base);
    UrlParts to = split(reference);
    if (!to.scheme.isEmpty())
        return reference;
    to.scheme = from.scheme;
    if (to.authority.isEmpty()) {
        to.authority = from.authority;
        if (to.path.isEmpty() && to.query.isEmpty())
            to.query = from.query;
        if (to.path.isEmpty())
            to.path = from.path;
        else if (!to.path.startsWith('/'))
            to.path.prepend(folderOf(from));
    }
    // "../c.ts" against "/a/b/x.m3u8" has become "/a/b/../c.ts" by now and ends as "/a/c.ts".
    to.path = withoutDotSegments(to.path);
    return to.joined();
}

UrlResolver::UrlResolver(QString base) : base_(std::move(base))
{
    const UrlParts from = split(base_);
    // A base without any folder, such as "x.m3u8", leaves folder_ empty, which sends every
    // reference through resolveUrl().
    if (const QString folder = folderOf(from); folder.endsWith('/'))
        folder_ = from.scheme + from.authority + withoutDotSegments(folder);
}

QString UrlResolver::resolve(const QString& reference) const
{
    // With no scheme, authority, query, fragment or dot segment of its own, a reference only
    // follows the base's folder.
    const bool plain = !folder_.isEmpty() && !reference.isEmpty() && !reference.startsWith('/')
                       && std::ranges::none_of(
                           reference, [](QChar c) { return c == ':' || c == '?' || c == '#'; });
    if (plain && !hasDotSegment(reference))
        return folder_ + reference;
    return resolveUrl(base_, reference);
}

QString percentEncode(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString percentDecode(const QString& text)
{
    // Qt decodes a "%" that starts no escape as if it did.
    static const QRegularExpression strayPercent("%(?![0-9A-Fa-f]{2})");
    // "100%" becomes "100%25" and decodes to "100%" again, while a complete escape such as "%41"
    // is left for Qt to decode.
    return QUrl::fromPercentEncoding(QString(text).replace(strayPercent, "%25").toUtf8());
}

QString encodeQuery(const QueryItems& items)
{
    QStringList pairs;
    // Name and value are escaped before joining, so an "&" or "=" inside them cannot be taken for
    // a separator.
    for (const auto& [name, value] : items)
        pairs.append(percentEncode(name) + '=' + percentEncode(value));
    return pairs.join('&');
}

QueryItems queryItemsOf(const QString& url)
{
    QueryItems items;
    // Blanks and separators are dealt with before decoding, so that an escaped "%2B" or "%26"
    // comes out as a literal "+" or "&".
    for (const QString& pair : split(url).query.mid(1).replace('+', ' ').split('&')) {
        // Skips the empty pieces of "a=1&&b=2" and of an absent query. Only the first "="
        // separates: "a=b=c" has the value "b=c", and a bare "a" an empty one.
        if (!pair.isEmpty())
            items.append(
                {percentDecode(pair.section('=', 0, 0)), percentDecode(pair.section('=', 1))});
    }
    return items;
}

QString queryValueOf(const QString& url, const QString& name)
{
    for (const auto& [key, value] : queryItemsOf(url)) {
        if (key == name)
            return value;
    }
    return {};
}

}  // namespace vl
