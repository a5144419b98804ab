#pragma once

#include "vl_design/controls/clickable.h"
#include "vl_netsource/netdrive/net_drive_service.h"

namespace vl {

class Button;
class HintCard;

// Signs into a net drive, through the browser or with a device code. Destroying it gives up a
// login under way, and frees the port on which it waited.
class NetDriveLogin : public QWidget {
public:
    // `start` is shown when there are keys to sign in with, and begins the login.
    NetDriveLogin(NetDriveService& drives, const NetDriveProvider& provider, Button& start,
                  Action onSignedIn);

private:
    Task<> showOrigin();
    Task<> startAuth();
    Task<Result<>> awaitToken(NetDriveAuthSession session);
    void showProgress(const NetDriveAuthSession& session);

    NetDriveService& drives_;
    const NetDriveProvider& provider_;
    Button& start_;
    Action onSignedIn_;
    QBoxLayout* introduction_ = column(8);
    QBoxLayout* progress_ = column(10);
    HintCard* error_;
    Scope reading_;
    Scope login_;
};

}  // namespace vl
