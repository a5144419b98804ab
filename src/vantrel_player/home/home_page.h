#pragma once

#include "vantrel_player/home/home_recents.h"
#include "vantrel_player/home/opening_flows.h"
#include "vantrel_player/ui/app_navigation.h"

namespace vl {

class QuickOpenBar;

// The first page of the running application: the four sections behind their navigation.
class HomePage : public Page {
    Q_OBJECT

public:
    // Opens `launchPath` as soon as it is shown.
    HomePage(AppServices& services, std::optional<QString> launchPath);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildHomeSection();
    void selectSection(AppSection section);
    void onBusyChanged(bool busy);

    AppServices& services_;
    QuickOpenBar* quickOpenBar_ = nullptr;
    AppNavigation* navigation_;
    HomeRecents recents_{services_};
    OpeningFlows flows_{services_, *this};
};

}  // namespace vl
