#pragma once

#include "vantrel_player/app/app_bootstrap.h"
#include "vantrel_player/ui/caption_accessory.h"
#include "vantrel_player/ui/window_frame.h"

namespace vl {

// The root of the application: the window frame around the navigator, and the start-up that fills
// it. The messenger must outlive it.
class VantrelApp : public QWidget {
public:
    VantrelApp(Messenger& messenger, std::optional<QString> launchPath);
    ~VantrelApp() override;

    Navigator& navigator() const { return *navigator_; }

    // Null until start-up has succeeded.
    AppServices* services() const { return bootstrap_.services(); }

    // Destroys the pages, lets pending writes finish and closes the services.
    Future<> dispose() { return bootstrap_.dispose(); }

private:
    CaptionAccessory captionAccessory_;
    Navigator* navigator_;
    std::unique_ptr<WindowFrame> frame_;
    AppBootstrap bootstrap_;
};

}  // namespace vl
