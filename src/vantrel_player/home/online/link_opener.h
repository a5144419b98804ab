#pragma once

#include "vantrel_player/library/online_opener.h"
#include "vantrel_player/web/web_media_capture.h"
#include "vl_netsource/finder/site_takeover.h"

namespace vl {

class AppServices;

// Under what a medium is recorded, and who offered its address.
struct LinkContext {
    QString displayName;  // may be empty
    QString recordUri;
    std::optional<QString> referer;
};

// Finds out what to play for a pasted link or for a page of the finder, and opens that.
class LinkOpener {
public:
    LinkOpener(AppServices& services, WebViews& views) : services_(services), capture_(views) {}

    // The link itself, a medium that its page names, or one that the page asks for when it runs.
    Task<Result<OpenedMedia>> openLink(OnlineSource source, LinkContext context);

    // A page's title that has an address of its own.
    Task<Result<OpenedMedia>> openDirect(FinderPlayRequest request, LinkContext context);

    // Another line of that title, in place of the one played so far and its cache.
    Task<Result<OpenedMedia>> openFinderLine(FinderLine line, LinkContext context);

    // A title that its page feeds to a player by script, as `plan` says.
    Task<Result<OpenedMedia>> openTakenOver(TakeoverPlan plan, HttpHeaders headers,
                                            LinkContext context);

    void dispose() { capture_.dispose(); }

private:
    Task<Result<ResolvedOnlineMedia>> resolveForPlay(OnlineSource source,
                                                     std::optional<QString> referer);
    Task<Result<ResolvedOnlineMedia>> captureFromWebPage(OnlineSource source);
    Task<std::optional<OnlineSource>> pickFinderSource(FinderPlayRequest request);

    AppServices& services_;
    WebMediaCapture capture_;
};

// The title of a page that is taken over.
QString takenOverTitle(const FinderPlayRequest& request);

}  // namespace vl
