/*
 * Keeps the open tabs of the finder and turns what their pages report into offers to the player.
 * Callbacks tied to a tab collect its requests, a page message may then yield a play request, and
 * an accepted offer silences the page and closes the tab. Changes to the list or the active tab
 * are announced with changed(). Opening a requested window and closing after an offer wait for the
 * event loop.
 */
#include "vantrel_player/web/finder_session.h"

#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/web/web_views.h"
#include "vl_core/url.h"
#include "vl_netsource/finder/finder_site.h"

namespace vl {

void FinderSession::start()
{
    if (const auto sites = finderSites(); tabs_.empty() && !sites.empty())
        openTab(sites.front().address);
}

void FinderSession::openTab(const QString& uri)
{
    if (!isHttpUrl(uri))
        return;
    // A trailing slash makes no difference: "/films/" finds the tab that shows "/films".
    const auto shows = [&](const auto& tab) {
        return QUrl(tab->view->state().url).matches(QUrl(uri), QUrl::StripTrailingSlash);
    };
    if (const auto open = std::ranges::find_if(tabs_, shows); open != tabs_.end())
        return activate(open->get());

    // Allocated before the view, because the callbacks capture its address. The address stays the
    // same when tabs_ grows.
    auto tab = std::make_unique<FinderTab>();
    auto view = views_.create(eventsFor(tab.get()));
    failure_ = failureOrNull(view);
    if (!view) {
        reportFailure(view.error(), "web_finder_init");
        return emit changed();
    }
    tab->view = std::move(*view);
    tab->view->load(uri);
    activate(tabs_.emplace_back(std::move(tab)).get());
}

void FinderSession::openPage(const QString& uri)
{
    openTab(uri);
    // If openTab() opened nothing, active_ is still the earlier tab, and that one is kept.
    std::erase_if(tabs_, [this](const auto& tab) { return tab.get() != active_; });
    emit changed();
}

void FinderSession::activate(FinderTab* tab)
{
    active_ = tab;
    emit changed();
}

void FinderSession::close(FinderTab* tab)
{
    std::erase_if(tabs_, [tab](const auto& open) { return open.get() == tab; });
    if (active_ == tab)
        active_ = tabs_.empty() ? nullptr : tabs_.back().get();
    emit changed();
    if (tabs_.empty())
        emit allTabsClosed();
}

void FinderSession::pausePages()
{
    for (const auto& tab : tabs_) {
        if (tab->handOff.isRunning())
            WebViews::silence(*tab->view);
    }
}

void FinderSession::dispose()
{
    // Cleared first, so active_ never points to a destroyed tab. Unlike close(), this does not
    // emit allTabsClosed().
    active_ = nullptr;
    tabs_.clear();
    emit changed();
}

WebViewEvents FinderSession::eventsFor(FinderTab* tab)
{
    return {
        .onChanged = [this, tab] { onPageChanged(tab); },
        .onRequest =
            [tab](const QString& url, bool byMediaElement) {
                if (!byMediaElement)
                    tab->observation.noteRequest(url);
            },
        .onMessage = [this, tab](const QString& report) { onReport(tab, report); },
        .onNewWindow =
            [this](const QString& url) {
                QTimer::singleShot(0, this, [this, url] { openTab(url); });
            },
    };
}

void FinderSession::onPageChanged(FinderTab* tab)
{
    // Going from "/film#1" to "/film#2" leaves the page "/film" and keeps the observation; going
    // to "/other" clears it.
    const WebViewState state = tab->view->state();
    // Another fragment is no other title.
    if (const QString page = state.url.section('#', 0, 0);
        std::exchange(tab->observedUrl, page) != page)
        tab->observation = {};
    if (state.failed)
        reportFailure(NetworkFailure("网页打不开"), "web_finder_open_site");
    emit changed();
}

void FinderSession::onReport(FinderTab* tab, const QString& report)
{
    // Pages in the background make no offers, and repeated reports start no second one while the
    // first is pending.
    if (tab != active_ || tab->handOff.isRunning())
        return;
    const WebViewState state = tab->view->state();
    if (auto request =
            tab->observation.requestFor(report, state.url, state.title, tab->view->userAgent()))
        tab->handOff.spawn(offer(tab, std::move(*request)));
}

Task<> FinderSession::offer(FinderTab* tab, FinderPlayRequest request)
{
    if (!co_await onPlay_(std::move(request)))
        co_return;
    WebViews::silence(*tab->view);
    // Closing destroys the tab with its handOff scope, in which this coroutine runs. The timer
    // lets the coroutine end first.
    QTimer::singleShot(0, this, [this, tab] { close(tab); });
}

}  // namespace vl
