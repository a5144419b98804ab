/*
 * Declares the page that owns the recents, the web views, the opening flows and the finder
 * session, and the coroutines that run on its behalf.
 */
#pragma once

#include "vantrel_player/home/home_recents.h"
#include "vantrel_player/home/opening_flows.h"
#include "vantrel_player/ui/app_navigation.h"
#include "vantrel_player/web/finder_session.h"
#include "vantrel_player/web/web_views.h"

namespace vl {

class QuickOpenBar;
class VocabularyPage;

// The first page of the running application: the four sections behind their navigation.
class HomePage : public Page {
    Q_OBJECT

public:
    // Opens `launchPath` as soon as it is shown.
    HomePage(AppServices& services, std::optional<QString> launchPath);
    ~HomePage() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildHomeSection();
    QWidget* buildLibrarySection();
    QWidget* buildVersionLine();
    Task<> openCacheManager();
    Task<> pollCache();
    void teardownWebviews();
    void selectSection(AppSection section, const std::optional<QString>& focusCardId = {});
    void showUpdateError();
    void onBusyChanged(bool busy);

    AppServices& services_;
    // Null until `buildHomeSection()` has run.
    QuickOpenBar* quickOpenBar_ = nullptr;
    VocabularyPage* vocabulary_;
    AppNavigation* navigation_;
    std::optional<QString> lastUpdateError_;
    // The order of these members matters: each is built from ones above it, the flows from the web
    // views and the finder from both. Destruction runs in reverse, so `scope_` goes first.
    HomeRecents recents_{services_};
    WebViews webViews_;
    OpeningFlows flows_{services_, webViews_, *this};
    FinderSession finder_{webViews_, std::bind_front(&OpeningFlows::playFromFinder, &flows_)};
    Scope scope_;
};

}  // namespace vl
