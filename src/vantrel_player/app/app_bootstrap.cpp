/*
 * Brings the program from the start-up page to the home page and later takes it down again.
 * Starting and closing both go through one serial queue, so a close waits for a start that is
 * still running and then disposes of what it made. `startupPage_` doubles as a flag: once it is
 * null, a start no longer opens pages.
 */
#include "vantrel_player/app/app_bootstrap.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/reports/error_reporting.h"
#include "vantrel_player/app/startup_page.h"
#include "vantrel_player/app/update/update_pill.h"
#include "vantrel_player/app/update/update_service.h"
#include "vantrel_player/home/home_page.h"

namespace vl {

AppBootstrap::AppBootstrap(Navigator& navigator, CaptionAccessory& captionAccessory,
                           AppPathChooser pathChooser, std::optional<QString> launchPath)
    : navigator_(navigator),
      captionAccessory_(captionAccessory),
      pathChooser_(std::move(pathChooser)),
      launchPath_(std::move(launchPath)),
      startupPage_(new StartupPage([this] { steps_.run(start()); }))
{
    navigator_.push(startupPage_);
    steps_.run(start());
}

AppBootstrap::~AppBootstrap() = default;

Future<> AppBootstrap::dispose()
{
    // Cleared before the navigator destroys the page, so that a start still running neither
    // touches it nor pushes the home page.
    startupPage_ = nullptr;
    // The pages are cleared at once, while the closing of the services waits its turn in the
    // queue.
    return steps_.run(close(navigator_.clear()));
}

Task<> AppBootstrap::start()
{
    const auto began = std::chrono::steady_clock::now();
    auto started = co_await AppServices::start(pathChooser_);
    recordStartup(std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - began),
                  started.has_value());
    if (!started) {
        reportFailure(started.error(), "startup_storage");
        if (startupPage_)
            startupPage_->showFailure(started.error());
        co_return;
    }
    // Kept even when the page has gone, for close() has to find the services to dispose of them.
    services_ = std::move(*started);
    if (startupPage_) {
        std::exchange(startupPage_, nullptr)->dismiss();
        updatePill_ = std::make_unique<UpdatePillPresenter>(captionAccessory_, *services_->update);
        // Queued, so the window closes from the event loop and not inside the service's signal.
        QObject::connect(services_->update.get(), &UpdateService::exitRequested,
                         navigator_.window(), &QWidget::close, Qt::QueuedConnection);
        navigator_.push(new HomePage(*services_, launchPath_));
    }
}

Task<> AppBootstrap::close(Future<> pagesGone)
{
    updatePill_.reset();
    // The home page holds a reference to the services, so they must outlast it.
    co_await pagesGone;
    if (services_)
        co_await services_->dispose();
}

}  // namespace vl
