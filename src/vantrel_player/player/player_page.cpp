/*
 * Carries a page from its waiting view to the player, and on to another medium that takes the
 * first one's place. start spawns open, which awaits the opening, has startSession build engine,
 * session and view in that order, and then loads the subtitles. The tasks in scope_ use session_
 * and view_, so when the page ends or changes its medium, the tasks are cancelled first, then the
 * view is deleted, then the session.
 */
#include "vantrel_player/player/player_page.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/player/online/opening_subtitle.h"
#include "vantrel_player/player/online/save_online.h"
#include "vantrel_player/player/player_chrome.h"
#include "vantrel_player/player/player_view.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_async/waiting.h"
#include "vl_design/kit.h"
#include "vl_pronunciation/pronunciation_service.h"

namespace vl {

PlayerPage::PlayerPage(AppServices& services, Options options)
    : services_(services), options_(std::move(options))
{
    setLayout(column(0));
    connect(this, &Page::uncovered, this, [this] {
        // The page can be uncovered before a session exists.
        if (session_)
            session_->previews().takeStrips();
    });
    start();
}

void PlayerPage::start()
{
    if (options_.transparentLoading)
        setOpaque(false);
    else
        showBody(openingView(options_.loadingTitle));
    scope_.spawn(open());
}

PlayerPage::~PlayerPage()
{
    scope_.cancel();
    // Left to Qt, the view would be deleted as a child widget only after the members, the session
    // among them.
    delete view_;  // before the session that it shows
}

void PlayerPage::keyPressEvent(QKeyEvent* event)
{
    // Until there is a view, Escape leaves the page; afterwards the view's own shortcuts come
    // first.
    if (!view_ && event->key() == Qt::Key_Escape)
        Navigator::of(this)->maybePop();
    else if (!view_ || !view_->handleKey(*event))
        Page::keyPressEvent(event);
}

// A medium that is located before its opening has answered plays at once: its session is made
// from the medium alone, and the subtitle that the opening reads follows the first frames.
Task<> PlayerPage::open()
{
    co_await yieldToEventLoop();  // until the page is in its navigator
    if (options_.located) {
        if (!co_await startSession(*options_.located, /*whileOpening=*/true))
            co_return;
        auto media = co_await std::move(options_.opening);
        if (!media) {
            // The opening can fail while the located medium already plays, so the running player
            // is taken down before the failure is shown.
            delete std::exchange(view_, nullptr);
            session_.reset();
            co_return showFailure(media.error(), "media_open");
        }
        co_await session_->takeOpening(std::move(*media));
    } else {
        auto media = co_await std::move(options_.opening);
        if (!media)
            co_return showFailure(media.error(), "media_open");
        if (!co_await startSession(std::move(*media), /*whileOpening=*/false))
            co_return;
    }
    co_await loadOpeningSubtitles(session_.get(), options_.initialSubtitleCandidates);
}

Task<bool> PlayerPage::startSession(OpenedMedia media, bool whileOpening)
{
    pauseCoveredPlayers();
    // The engine is started from the medium before the next call moves the medium into the
    // session.
    auto engine =
        co_await PlayerSessionController::startEngine(&services_, media, options_.initialSeek);
    auto session = co_await PlayerSessionController::create(&services_, std::move(media),
                                                            std::move(engine), whileOpening);
    if (!session) {
        showFailure(session.error(), "player_init");
        co_return false;
    }
    session_ = std::move(*session);
    view_ = new PlayerView(*session_, [this] { scope_.spawn(saveAndOfferCopy()); });
    showBody(view_);
    services_.pronunciation->warmUp();
    if (options_.watchSlowStart)
        scope_.spawn(switchLineIfSlow());
    co_return true;
}

Task<> PlayerPage::switchLineIfSlow()
{
    auto media = co_await watchSlowStart(session_.get(), &options_.altLines);
    if (!media)
        co_return;
    // Read before replaceWith takes the session down; at zero the new medium gets no start
    // position.
    const Duration position = session_->state().position;
    // The lines already tried are gone from altLines, so each switch leaves fewer, and the new
    // medium can be watched in the same way until none is left.
    replaceWith({.opening = readyFuture<Result<OpenedMedia>>(std::move(*media)),
                 .initialSeek = position > 0s ? std::optional(position) : std::nullopt,
                 .loadingTitle = options_.loadingTitle,
                 .altLines = options_.altLines,
                 .watchSlowStart = true});
}

Task<> PlayerPage::saveAndOfferCopy()
{
    if (auto copy = co_await saveToLocal(session_.get(), this))
        replaceWith({.opening = readyFuture<Result<OpenedMedia>>(std::move(*copy))});
}

// The page stays, so that whoever waits for it to close goes on waiting.
void PlayerPage::replaceWith(Options options)
{
    // The calling task belongs to scope_ too and is cancelled with the rest. So the options are
    // taken by value and move into the new task, and callers do nothing after this call.
    scope_.cancel();
    scope_.spawn([this, options = std::move(options)]() -> Task<> {
        // The view's dialogs use the session, so they must go before it does.
        co_await Navigator::of(this)->removeDialogsOver(this);
        delete std::exchange(view_, nullptr);
        session_.reset();
        options_ = options;
        start();
    });
}

void PlayerPage::showFailure(const Failure& failure, const QString& stage)
{
    reportFailure(failure, stage);
    showBody(openFailureView(failure.message));
}

void PlayerPage::showBody(QWidget* body)
{
    clearLayout(layout());
    layout()->addWidget(body);
    setOpaque(true);
    // Deferred to the event loop, because start can come here from the constructor. The callback
    // is exchanged for an empty one, so that later bodies do not call it again.
    if (options_.onPlayerReady)
        QTimer::singleShot(0, this, std::exchange(options_.onPlayerReady, {}));
}

void PlayerPage::pauseCoveredPlayers()
{
    // This page is among those found, but it has no session yet when startSession calls this.
    for (const PlayerPage* page : Navigator::of(this)->findChildren<PlayerPage*>()) {
        if (page->session_)
            page->session_->transport().pause();
    }
}

}  // namespace vl
