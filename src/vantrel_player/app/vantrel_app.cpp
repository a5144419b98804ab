/*
 * Puts one navigator inside a window frame and hands the same navigator to the start-up object, so
 * the pages it opens appear in that frame. The frame also gets a callback that runs the shared
 * shutdown within a time limit.
 */
#include "vantrel_player/app/vantrel_app.h"

#include "vantrel_player/app/app_shutdown.h"
#include "vantrel_player/ui/brand_mark.h"
#include "vantrel_player/ui/native_file_dialog_chooser.h"
#include "vl_design/layout.h"

namespace vl {

VantrelApp::VantrelApp(Messenger& messenger, std::optional<QString> launchPath)
    : navigator_(new Navigator),
      frame_(std::make_unique<WindowFrame>(
          navigator_, captionAccessory_, messenger,
          [](Duration limit) { return AppShutdown::instance().run(limit); })),
      bootstrap_(*navigator_, captionAccessory_, createAppPathChooser(messenger),
                 std::move(launchPath))
{
    setWindowTitle("VantrelPlayer");
    setWindowIcon(applicationIcon());
    setLayout(column(0, {frame_.get()}));
}

VantrelApp::~VantrelApp()
{
    // Members are destroyed after this body, so `bootstrap_` still exists here.
    delete navigator_;  // pages never outlive the services, even without `dispose`
}

}  // namespace vl
