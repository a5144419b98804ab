#pragma once

#include "vl_async/serial_queue.h"
#include "vl_design/navigation/navigator.h"
#include "vl_platform/app_path_chooser.h"

#include <memory>

namespace vl {

class AppServices;
class CaptionAccessory;
class StartupPage;
class UpdatePillPresenter;

// The road to the home page: starts the services behind the start-up page, again on request after
// a failure, and owns them for the rest of the run.
class AppBootstrap {
public:
    AppBootstrap(Navigator& navigator, CaptionAccessory& captionAccessory,
                 AppPathChooser pathChooser, std::optional<QString> launchPath);
    ~AppBootstrap();

    AppServices* services() const { return services_.get(); }

    // Destroys the pages and then closes the services, also those of a start that still runs.
    Future<> dispose();

private:
    Task<> start();
    Task<> close(Future<> pagesGone);

    Navigator& navigator_;
    CaptionAccessory& captionAccessory_;
    AppPathChooser pathChooser_;
    std::optional<QString> launchPath_;
    StartupPage* startupPage_;  // null once it has left the navigator
    std::unique_ptr<AppServices> services_;
    std::unique_ptr<UpdatePillPresenter> updatePill_;
    SerialQueue steps_;
};

}  // namespace vl
