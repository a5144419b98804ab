#pragma once

#include "vantrel_player/player/controls/bar_widgets.h"
#include "vl_async/scope.h"

namespace vl {

class PlayerSessionController;

// "1080P 高清"; a label that is no nominal height stays as it is.
QString qualityMenuText(const QString& label);

// Offers the medium's qualities, and is hidden while it has none.
class QualityMenuButton : public BarAction {
public:
    explicit QualityMenuButton(PlayerSessionController& session);

private:
    Task<> offer();

    PlayerSessionController& session_;
    Scope scope_;
};

}  // namespace vl
