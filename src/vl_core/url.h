#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Addresses stay text everywhere: QUrl re-encodes them, which breaks signed ones.
namespace vl {

// In lower case; empty when `url` has none.
QString schemeOf(const QString& url);

// In lower case, without user and port; empty when `url` has none.
QString hostOf(const QString& url);

// As written, without query and fragment.
QString pathOf(const QString& url);

// "https://host:port/", as a Referer names a site; absent when `url` has no host. Scheme and host
// are in lower case, and a port only written when it is not the scheme's own.
std::optional<QString> originOf(const QString& url);

// Whether the scheme is http or https.
bool isHttpUrl(const QString& url);

// Whether the host names this machine, in any spelling: 127.0.0.0/8 (also as "127.1",
// "2130706433" or an IPv4-mapped IPv6 address), ::1, the unspecified addresses, and "localhost"
// with the names below it. A name that only resolves to loopback is not told.
bool isLoopbackHost(const QString& host);
bool isLoopbackUrl(const QString& url);

// Whether an address that `source` gave may be followed to `target`: an outside source never leads
// to this machine, or any page, playlist or tracker could make us reach the services that listen
// there. Whatever the learner gives is a source of its own, so loopback leads on to loopback.
bool mayLeadTo(const QString& source, const QString& target);

// `reference` resolved against `base` (RFC 3986), with every escape left as it was.
QString resolveUrl(const QString& base, const QString& reference);

// Resolves many references against one base as `resolveUrl` does, the plain relative paths of a
// playlist's segments without parsing the base again for each.
class UrlResolver {
public:
    explicit UrlResolver(QString base);

    QString resolve(const QString& reference) const;

private:
    QString base_;
    QString folder_;  // the base's scheme, authority and folder without dot segments, or empty
};

// Escapes everything but the unreserved characters.
QString percentEncode(const QString& text);
QString percentDecode(const QString& text);

using QueryItems = QList<std::pair<QString, QString>>;

// "a=1&b=%E4%B8%AD"
QString encodeQuery(const QueryItems& items);

// The decoded items of the query of `url`, in order; "+" is a blank.
QueryItems queryItemsOf(const QString& url);

// The first value of `name` in the query of `url`; empty when there is none.
QString queryValueOf(const QString& url, const QString& name);

}  // namespace vl
