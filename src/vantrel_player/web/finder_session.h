#pragma once

#include "vl_async/scope.h"
#include "vl_netsource/finder/finder_play_request.h"
#include "vl_web_view/web_view.h"

#include <QObject>

namespace vl {

class WebViews;

// One page of the finder, and what has been seen of the title that it plays.
struct FinderTab {
    std::unique_ptr<WebView> view;
    QString observedUrl;
    PageObservation observation;
    Scope handOff;
};

// The finder's tabs. When one of them plays a film, the player is offered it.
class FinderSession : public QObject {
    Q_OBJECT

public:
    // Answers whether the player took the title, once it has given it back. The tab then closes.
    using OnPlay = std::function<Future<bool>(FinderPlayRequest)>;

    FinderSession(WebViews& views, OnPlay onPlay) : views_(views), onPlay_(std::move(onPlay)) {}

    // Opens the first site, unless a tab is open.
    void start();

    // In the tab that shows that address, else in a new one.
    void openTab(const QString& uri);

    // The same, and closes the others.
    void openPage(const QString& uri);

    void activate(FinderTab* tab);
    void close(FinderTab* tab);

    // Stops the page whose title the player is taking.
    void pausePages();

    void dispose();

    const std::vector<std::unique_ptr<FinderTab>>& tabs() const { return tabs_; }
    FinderTab* activeTab() const { return active_; }

    // Why no tab could be opened.
    const std::optional<Failure>& failure() const { return failure_; }

signals:
    void changed();
    void allTabsClosed();

private:
    WebViewEvents eventsFor(FinderTab* tab);
    void onPageChanged(FinderTab* tab);
    void onReport(FinderTab* tab, const QString& report);
    Task<> offer(FinderTab* tab, FinderPlayRequest request);

    WebViews& views_;
    OnPlay onPlay_;
    std::vector<std::unique_ptr<FinderTab>> tabs_;
    FinderTab* active_ = nullptr;
    std::optional<Failure> failure_;
};

}  // namespace vl
