#pragma once

#include "vantrel_player/app/update/update_source.h"
#include "vl_async/scope.h"

#include <QObject>
#include <QTimer>

namespace vl {

enum class UpdatePhase { Idle, Available, Downloading, Ready, Installing };

struct UpdateState {
    UpdatePhase phase = UpdatePhase::Idle;
    std::optional<QString> error;  // of the last download, or start of the installer
    bool canAutoInstall = false;
};

// Looks for a newer release, downloads and verifies its installer, and starts it when told to.
class UpdateService : public QObject {
    Q_OBJECT

public:
    UpdateService(QString updatesFolder, UpdateSource source);

    const UpdateState& state() const { return state_; }

    // How a check that the user asked for is going, or for a while how it went.
    const std::optional<QString>& manualMessage() const { return manualMessage_; }

    // Checks now and every half hour, without messages.
    void checkSilently();
    void checkNow();

    // Downloads the release on offer or, when it cannot be installed from here, opens its page.
    void start();
    void restartToInstall();

    void dispose();

signals:
    // The state or the manual message.
    void changed();

    // The installer runs and waits for the application to end.
    void exitRequested();

private:
    Task<> check(bool manual);
    Task<std::optional<QString>> findRelease();
    Task<> download();
    Task<> install();
    QString installerPath() const;
    void enter(UpdatePhase phase, std::optional<QString> error = {});
    void showManual(std::optional<QString> text);

    QString updatesFolder_;
    UpdateSource source_;
    UpdateState state_;
    std::optional<UpdateRelease> pendingRelease_;
    std::optional<QString> manualMessage_;
    QTimer watchdog_;
    QTimer messageTimer_;
    Scope checking_;
    Scope updating_;
};

}  // namespace vl
