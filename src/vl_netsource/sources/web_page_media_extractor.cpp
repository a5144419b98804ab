/*
 * Collects media addresses from a page's markup in one pass over its elements. Scan keeps the base
 * address, the title and the list found so far, so the order of the elements matters: a base
 * element affects only the references visited after it. Each candidate ends in add(), which alone
 * decides what enters the list.
 */
#include "vl_netsource/sources/web_page_media_extractor.h"

#include "vl_core/html.h"
#include "vl_core/text.h"
#include "vl_core/url.h"
#include "vl_netsource/sources/online_source.h"

#include <QRegularExpression>

namespace vl {
namespace {

bool isMediaAddress(const QString& address)
{
    const OnlineSourceKind kind = OnlineSource::classify(address).kind;
    return kind == OnlineSourceKind::DirectMedia || kind == OnlineSourceKind::Hls
           || kind == OnlineSourceKind::Dash;
}

class Scan {
public:
    // `page_` stays the page's own address while `base_` follows the base element, so a page
    // cannot widen where it may lead by naming another base.
    explicit Scan(QString pageUri) : page_(pageUri), base_(std::move(pageUri)) {}

    void visit(const HtmlElement& element)
    {
        const QString tag = element.tag();
        if (tag == "base")
            base_ = resolveUrl(base_, element.attribute("href"));
        else if (tag == "title" && !found_.title)
            found_.title = nonBlank(element.text().simplified());
        else if (tag == "video" || tag == "audio" || tag == "source")
            add(element.attribute("src"));
        else if (tag == "script")
            scanScript(element.text());
        // Runs for the elements handled above as well; add() drops an address that turns up twice.
        for (const char* name : {"href", "content", "data-src", "data-url", "data-video"})
            addIfMedia(element.attribute(name));
    }

    WebPageMedia result() && { return std::move(found_); }

private:
    void scanScript(QString script)
    {
        static const QRegularExpression quoted(R"re(["']((?:https?:)?/[^"'\s<>]{1,2048})["'])re");
        // Undoes the escapes of script strings before matching: "\/video\/a.mp4" becomes
        // "/video/a.mp4", which the pattern can then find.
        script.replace("\\/", "/")
            .replace("\\u002F", "/", Qt::CaseInsensitive)
            .replace("\\u0026", "&");
        for (const auto& match : quoted.globalMatch(script))
            addIfMedia(match.captured(1));
    }

    void addIfMedia(const QString& reference)
    {
        // Attributes such as `content` often hold prose, which the test for a space keeps out.
        if (!reference.contains(' ') && isMediaAddress(resolveUrl(base_, reference)))
            add(reference);
    }

    void add(const QString& reference)
    {
        constexpr qsizetype kMostAddresses = 200;
        const QString address = resolveUrl(base_, reference.trimmed());
        if (nonBlank(reference) && isHttpUrl(address) && mayLeadTo(page_, address)
            && found_.addresses.size() < kMostAddresses && !found_.addresses.contains(address))
            found_.addresses.append(address);
    }

    QString page_;
    QString base_;
    WebPageMedia found_;
};

}  // namespace

WebPageMedia WebPageMediaExtractor::scan(const QString& html, const QString& pageUri)
{
    const HtmlDocument page(html);
    Scan scan(pageUri);
    for (const HtmlElement& element : page.root().descendants())
        scan.visit(element);
    return std::move(scan).result();
}

}  // namespace vl
