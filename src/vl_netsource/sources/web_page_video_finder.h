#pragma once

#include "vl_netsource/sources/remote_media_prober.h"

#include <QStringList>

namespace vl {

enum class WebPageVideoOutcome { Found, NoMedia, PageUnreachable, NotWebPage };

struct WebPageVideoDiscovery {
    WebPageVideoOutcome outcome;
    QStringList media;  // in page order
    QString pageUri;    // after redirects
    std::optional<QString> pageTitle;
};

// What to play for an address and, when that was found on a page, where.
struct ResolvedOnlineMedia {
    QString mediaUri;
    std::optional<QString> pageUri;
    std::optional<QString> referer;
    std::optional<QString> pageTitle;
};

// Tells a medium from a web page, and looks for media in the page's HTML.
class WebPageVideoFinder {
public:
    explicit WebPageVideoFinder(VlHttpClient& client) : client_(client) {}

    static bool canInspect(const OnlineSource& source);

    // Fails for a server that cannot be reached, and for a medium that it refuses to give.
    Task<Result<WebPageVideoDiscovery>> inspect(OnlineSource source) const;

private:
    VlHttpClient& client_;
};

}  // namespace vl
