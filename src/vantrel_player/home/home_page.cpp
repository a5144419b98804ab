/*
 * Assembles the home, library, vocabulary and profile sections and connects them through signals
 * and callbacks. Requests to open media go to `flows_`, whose busy state drives the quick open bar
 * and reloads the recents when it ends. The finder and the flows work on the same web views, and a
 * film started from the finder pauses its pages and brings the home section forward. A polling
 * coroutine keeps the cache badges fresh. The web parts are torn down by the application's
 * shutdown or by the destructor, whichever comes first.
 */
#include "vantrel_player/home/home_page.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/app_shutdown.h"
#include "vantrel_player/app/update/update_service.h"
#include "vantrel_player/home/cache_manager_sheet.h"
#include "vantrel_player/home/home_layout.h"
#include "vantrel_player/home/home_recents_section.h"
#include "vantrel_player/home/home_vocabulary_section.h"
#include "vantrel_player/home/library_unavailable_page.h"
#include "vantrel_player/home/quick_open_bar.h"
#include "vantrel_player/profile/profile_page.h"
#include "vantrel_player/ui/top_bar.h"
#include "vantrel_player/vocab/vocabulary_page.h"
#include "vantrel_player/web/web_finder_page.h"
#include "vl_async/waiting.h"
#include "vl_core/app_update.h"
#include "vl_design/kit.h"
#include "vl_platform/capabilities.h"
#include "vl_vocab/vocabulary_service.h"

namespace vl {

HomePage::HomePage(AppServices& services, std::optional<QString> launchPath)
    : services_(services), webViews_(services.paths.webStorage())
{
    const Action goHome = [this] { selectSection(AppSection::Home); };
    vocabulary_ = new VocabularyPage(
        services, {.onOpenContext = std::bind_front(&OpeningFlows::openContext, &flows_),
                   .onLeaveEmpty = goHome});
    navigation_ = new AppNavigation(
        {buildHomeSection(), buildLibrarySection(), vocabulary_,
         new ProfilePage(services, [this] { selectSection(AppSection::Learning); })},
        [this](AppSection section) { selectSection(section); });
    setLayout(column(0, {navigation_}));

    // Connected before the check starts, so that no change it reports is missed.
    connect(services.update.get(), &UpdateService::changed, this, &HomePage::showUpdateError);
    services.update->checkSilently();

    // The sections exist by now, which `onBusyChanged()` needs for the quick open bar. It must be
    // connected before the launch path is opened, or the bar would miss the start of that flow.
    connect(&flows_, &OpeningFlows::busyChanged, this, &HomePage::onBusyChanged);
    // The film comes first: the recents are loaded when its flow ends.
    if (launchPath)
        flows_.openLocalPath(*launchPath);
    // Covers a start without a launch path and a flow that is already over. While a flow is busy,
    // its end triggers the reload.
    if (!flows_.busy())
        recents_.reload();
    scope_.spawn(pollCache());
    AppShutdown::instance().add(this, [this]() -> Task<> { co_return teardownWebviews(); });
}

// The shutdown handler captures this page, so it is removed before anything is torn down.
HomePage::~HomePage()
{
    AppShutdown::instance().remove(this);
    teardownWebviews();
}

void HomePage::keyPressEvent(QKeyEvent* event)
{
    if (QuickOpenBar::isFocusShortcut(*event))
        quickOpenBar_->focusField();
    else
        Page::keyPressEvent(event);
}

QWidget* HomePage::buildHomeSection()
{
    quickOpenBar_ = new QuickOpenBar([this](const QString& text) { flows_.playSmart(text); },
                                     [this] { flows_.pickAndOpen(); });

    auto* recents = new HomeRecentsSection([this](const MediaRef& ref) { flows_.openRecent(ref); },
                                           [this] { scope_.spawn(openCacheManager()); });
    // Has to be in place before the constructor's first `reload()`, whose result replaces the
    // spinner.
    connect(&recents_, &HomeRecents::loaded, recents, &HomeRecentsSection::setEntries);

    auto* vocabulary = new HomeVocabularySection(
        [this] { selectSection(AppSection::Learning); },
        [this](const QString& cardId) { selectSection(AppSection::Learning, cardId); });
    services_.vocabulary->watch(vocabulary,
                                std::bind_front(&HomeVocabularySection::setCards, vocabulary));

    return new HomeLayout({.quickOpenBar = quickOpenBar_,
                           .recents = recents,
                           .vocabulary = vocabulary,
                           .versionLine = buildVersionLine()});
}

// Without embedded pages, a substitute page is returned before any finder signal is connected.
// Otherwise closing the last tab leads home, and a flow that wants a site page opens it in the
// finder before the library is shown.
QWidget* HomePage::buildLibrarySection()
{
    const Action goHome = [this] { selectSection(AppSection::Home); };
    if (LocalCapabilityResolver::levelOf(VlFeature::EmbeddedWebPage)
        == VlCapabilityLevel::Unsupported)
        return new LibraryUnavailablePage(goHome);

    connect(&finder_, &FinderSession::allTabsClosed, this, goHome);
    connect(&flows_, &OpeningFlows::tookOverFromFinder, this, [this, goHome] {
        finder_.pausePages();
        goHome();
    });
    connect(&flows_, &OpeningFlows::sitePageWanted, this, [this](const QString& uri) {
        finder_.openPage(uri);
        selectSection(AppSection::Library);
    });
    return new WebFinderPage(finder_);
}

QWidget* HomePage::buildVersionLine()
{
    UpdateService& updates = *services_.update;
    const QString version = QString("v") + kAppVersion;
    Label* text = label(version, VlTheme::caption());
    // The label is the context object, so the connection ends with it. When there is no message
    // for a manual check, the text falls back to the version.
    connect(&updates, &UpdateService::changed, text, [&updates, text, version] {
        text->setText(updates.manualMessage().value_or(version));
    });
    auto* line = new Clickable(padded(10, 4, text), [&updates] { updates.checkNow(); });
    line->setBackground({.radius = VlTheme::kRadiusPill});
    line->setToolTip("检查更新");
    return line;
}

// The focus card is set on every call, so choosing a section without a card also drops the one
// from an earlier call. It is set before the switch, so the vocabulary page has it when it
// appears.
void HomePage::selectSection(AppSection section, const std::optional<QString>& focusCardId)
{
    vocabulary_->setFocusCard(focusCardId);
    if (section != navigation_->selected())
        setFocus();  // or hiding a section would hand its focus to some button
    navigation_->setSelected(section);
}

// Waits until the sheet is closed, then reloads, because titles and covers may have been deleted
// in it.
Task<> HomePage::openCacheManager()
{
    co_await (new CacheManagerSheet(services_))->open(this);
    recents_.reload();
}

// Waits five seconds before each look, and skips the refresh while another page lies on top. The
// loop has no exit of its own and lives as long as `scope_` lets it.
Task<> HomePage::pollCache()
{
    while (true) {
        co_await sleep(5s);
        if (const Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this)
            recents_.refreshCacheSnapshot();
    }
}

// Can run twice, at shutdown and again in the destructor, so both `dispose()` calls have to bear
// repetition. The finder goes first, as it holds a callback into the flows.
void HomePage::teardownWebviews()
{
    finder_.dispose();
    flows_.dispose();
}

// `changed` also fires for other reasons, so an error is shown only when it differs from the last
// one seen. The same text twice in a row gives one message; if the error was cleared in between,
// it is shown again.
void HomePage::showUpdateError()
{
    const auto& error = services_.update->state().error;
    if (std::exchange(lastUpdateError_, error) != error && error)
        showSnack(this, *error, SnackKind::Error);
}

void HomePage::onBusyChanged(bool busy)
{
    quickOpenBar_->setWorking(busy);
    if (!busy)
        recents_.reload();
}

}  // namespace vl
