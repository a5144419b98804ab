#pragma once

#include "runner/frameless_window.h"
#include "vl_async/scope.h"
#include "vl_platform/method_channel.h"

#include <memory>

namespace vl {

class VantrelApp;

// The program's window: it holds the application, registers the plug-ins and serves the
// window-controls channel. A request to close goes to the application first, which has 3 s to
// confirm it. The application is then disposed of, and `finished` says that the process may end.
class WendralWindow : public FramelessWindow {
    Q_OBJECT

public:
    // `arguments` are those of the command line, without the program's name.
    explicit WendralWindow(const QStringList& arguments);
    ~WendralWindow() override;

    VantrelApp& app() const { return *app_; }

signals:
    void finished();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    MethodResult handleWindowControlsCall(const MethodCall& call);
    bool isZoomed() const { return isMaximized() && !isMinimized(); }
    Task<> tearDownWhenAllowed();

    Messenger messenger_;
    MethodChannel controls_;
    std::unique_ptr<VantrelApp> app_;
    Promise<> closeAllowed_;
    bool closePending_ = false;
    Scope scope_;
};

}  // namespace vl
