/*
 * Turns the titles and file names that come with online media into display names, and tells names
 * that say something from placeholders. preferredDisplayName tries the cleaned name, then the
 * stored one, then something taken from the address. Cleaning ends in the same placeholder test
 * that a stored name has to pass. That test compares the name with parts of the address, and with
 * the label of the finder site that siteLabelFor finds for it.
 */
#include "vantrel_player/library/media_name.h"

#include "vl_core/online_input.h"
#include "vl_core/url.h"
#include "vl_netsource/finder/finder_site.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace vl {
namespace {

QRegularExpression anyCase(const char* pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// A name under a domain, such as www.bilibili.com, not an address or a name of one label.
bool isDomainName(const QString& host)
{
    return host.contains('.') && QHostAddress(host).isNull();
}

QString registrableDomain(const QString& uri)
{
    const QString host = hostOf(uri);
    return isDomainName(host) ? host.section('.', -2) : host;
}

// What tells two sites apart: the registrable domain, so that the www. and m. of a site are one.
// Without a domain, the servers on one address (or of localhost) are only told apart by port.
QString siteOf(const QString& uri)
{
    const QString host = hostOf(uri);
    return isDomainName(host) ? host.section('.', -2) : originOf(uri).value_or(QString());
}

QString stemOf(const QString& name)
{
    return name.section('.', 0, 0);
}

// The anchors make each pattern cover the whole text, so a space or a Chinese character rules out
// a match; 12345678 counts as an id because it has eight digits.
bool isOpaqueId(const QString& text)
{
    static const auto opaqueId =
        anyCase("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$|^[0-9]{8,}$|^[a-z0-9]{10,}$");
    return text.contains(opaqueId);
}

// A brand counts only when it is the whole text, while a slogan counts anywhere in it.
bool isSiteTalk(const QString& text)
{
    static const auto brandOnly =
        anyCase("^(腾讯视频|爱奇艺|优酷|优酷视频|芒果tv|哔哩哔哩|bilibili|搜狐视频|"
                "乐视视频|西瓜视频|youtube|netflix)$");
    static const QRegularExpression slogan(
        "在线视频网站|高清视频在线观看|高清完整版视频在线观看|视频大全|"
        "电视剧大全|免费在线观看|正版高清|海量视频");
    return text.contains(brandOnly) || text.contains(slogan);
}

bool isPartOfAddress(const QString& text, const QString& uri)
{
    // If the file name in the address is an opaque id, a name that merely begins with it says
    // nothing either: for 3f2a9c81d07b.mp4, both 3f2a9c81d07b and "3f2a9c81d07b 1080p" are
    // placeholders.
    const QString last = percentDecode(pathOf(uri).section('/', -1));
    return text == siteLabelFor(uri) || text == hostOf(uri) || text == registrableDomain(uri)
           || text == last || (isOpaqueId(stemOf(last)) && text.startsWith(stemOf(last)));
}

}  // namespace

QString cleanMediaName(const QString& name, const QString& uri)
{
    static const auto siteTail =
        anyCase(R"([-_|·\s]+[^-_|·]{0,10}(视频在线观看|完整版视频|在线观看|哔哩哔哩|)"
                "bilibili|腾讯视频|爱奇艺|优酷|芒果TV|搜狐视频|乐视视频)");
    static const auto trailingTag =
        anyCase(R"([_\-\s·]+(电影|电视剧|剧集|综艺|纪录片|动漫|动画|高清|完整版|)"
                "中字|国语|粤语|双语|BD|HD|TC|TS)$");
    QString text = name.simplified();
    // A match at 0 is not cut, as that would leave nothing. 片名_高清完整版视频在线观看_腾讯视频 matches from its
    // first underscore, at 2, and becomes 片名.
    if (const qsizetype tail = text.indexOf(siteTail); tail > 0)
        text = text.left(tail).trimmed();
    // The pattern is anchored at the end, so each pass removes one tag: "Film HD 国语" becomes "Film
    // HD", then "Film".
    for (qsizetype tag = 0; (tag = text.indexOf(trailingTag)) > 0;)
        text = text.left(tag).trimmed();
    return isPlaceholderMediaName(text, uri) ? QString() : text;
}

bool isPlaceholderMediaName(const QString& name, const QString& uri)
{
    const QString text = name.trimmed();
    return text.isEmpty() || isSiteTalk(text) || text.startsWith("http", Qt::CaseInsensitive)
           || isPartOfAddress(text, uri) || isOpaqueId(stemOf(text));
}

std::optional<QString> siteLabelFor(const QString& uri)
{
    const QString site = siteOf(uri);
    for (const FinderSite& listed : finderSites()) {
        // An address without a site gives an empty string, which must not match a listed address
        // that gives one too.
        if (!site.isEmpty() && siteOf(listed.address) == site)
            return listed.label;
    }
    return std::nullopt;
}

QString preferredDisplayName(const QString& name, const QString& storedName, const QString& uri)
{
    if (QString cleaned = cleanMediaName(name, uri); !cleaned.isEmpty())
        return cleaned;
    // Without an address there is nothing else to fall back on, so the stored name is returned
    // even if it is empty.
    if (uri.isEmpty() || !isPlaceholderMediaName(storedName, uri))
        return storedName.trimmed();
    static const QRegularExpression kSeparator(R"([\\/])");
    if (OnlineInput::looksLikeLocalPath(uri))  // a file of this machine, such as a .torrent
        return uri.section(kSeparator, -1);
    return siteLabelFor(uri).value_or(hostOf(uri));
}

}  // namespace vl
