#pragma once

#include "runner/wendral_window.h"
#include "support/test.h"
#include "support/widgets.h"
#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/vantrel_app.h"

class QFileDialog;

namespace vl::test {

// The file dialog on the screen, if any.
QFileDialog* openFileDialog();

// The whole application in this process: real services, and the real window on a private desktop.
// Drive it with the helpers of support/widgets.h. Every outside address leads to a dead loopback
// port, unless the test sets its variable before `start`. The user's data survives a restart.
class Journey : public testing::Test {
protected:
    Journey();
    void TearDown() override;

    // Opens the window, as `vantrel_player ARGUMENTS` does.
    void launch(const QStringList& arguments = {});

    // The same, and waits for the services.
    void start(const QStringList& arguments = {});

    // Closes the window as the desktop does, and waits until the process would end.
    void close();
    void awaitEnd();

    void restart(const QStringList& arguments = {});

    // Gives the next file dialog this answer.
    void chooseFile(const QString& path);

    WendralWindow& window() const { return *window_; }
    Navigator& navigator() const { return window_->app().navigator(); }
    AppServices& services() const { return *window_->app().services(); }

    void screenshot(const QString& name) const { test::screenshot(*window_, name); }

    TempFolder folder;  // for the test's films

private:
    std::unique_ptr<WendralWindow> window_;
    bool finished_ = false;
};

}  // namespace vl::test
