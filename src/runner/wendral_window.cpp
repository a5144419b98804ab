/*
 * Hosts the application in the frameless window and answers its window-controls calls over a
 * channel. Closing takes several steps: a close event asks the application, its "close" call or a
 * timeout lets the teardown go on, the services are disposed of, and `finished` is emitted. Both
 * ways into the teardown share `closePending_`, so it runs once.
 */
#include "runner/wendral_window.h"

#include "file_dialog_plugin/file_dialog_plugin.h"
#include "vantrel_player/app/launch_path.h"
#include "vantrel_player/app/vantrel_app.h"
#include "vl_async/waiting.h"
#include "vl_core/log.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>

namespace vl {
namespace {

// How long a teardown waits for the application's "close" before it goes on without it.
constexpr Duration kCloseFallback = 3000ms;

// Disposing takes milliseconds. The limit only keeps a stuck service from leaving an invisible
// process behind.
constexpr Duration kDisposeLimit = 15s;

}  // namespace

WendralWindow::WendralWindow(const QStringList& arguments)
    : controls_(messenger_, channels::kWindowControls, Messenger::Side::Native)
{
    // The plug-in and the controls are registered before the application is built on the same
    // messenger, so a call made during its construction finds a handler.
    VlFileDialogWindowsPluginRegisterWithRegistrar(&messenger_);
    controls_.serve(std::bind_front(&WendralWindow::handleWindowControlsCall, this));
    app_ =
        std::make_unique<VantrelApp>(messenger_, launchPathFromArgs(withAbsolutePaths(arguments)));
    setWindowTitle(app_->windowTitle());
    QApplication::setWindowIcon(app_->windowIcon());
    attachChildView(app_.get());
}

// Defined here, where VantrelApp is complete, as the unique_ptr needs to delete it.
WendralWindow::~WendralWindow() = default;

bool WendralWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange)
        controls_.invoke("maximizedChanged", isZoomed());
    return FramelessWindow::event(event);
}

void WendralWindow::closeEvent(QCloseEvent* event)
{
    // Accepted, for a refusal would hold up the end of the desktop session. It only hides the
    // window: the process ends after `finished`.
    event->accept();
    // A repeated request is accepted but starts nothing more.
    if (std::exchange(closePending_, true))
        return;
    // The teardown is spawned before the application is asked, so the time limit applies even when
    // no answer comes.
    scope_.spawn(tearDownWhenAllowed());
    controls_.invoke("closeRequested");
}

MethodResult WendralWindow::handleWindowControlsCall(const MethodCall& call)
{
    if (call.method == "minimize") {
        showMinimized();
    } else if (call.method == "maximize") {
        showMaximized();
    } else if (call.method == "restore") {
        showNormal();
    } else if (call.method == "hide") {
        hide();
    } else if (call.method == "close") {
        // Releases a teardown that is already waiting. If the application closes of its own
        // accord, the one spawned below finds the promise resolved and need not wait.
        closeAllowed_.resolve();
        if (!std::exchange(closePending_, true))
            scope_.spawn(tearDownWhenAllowed());
    } else if (call.method == "isMaximized") {
        return isZoomed();
    } else if (call.method == "startDrag") {
        windowHandle()->startSystemMove();
    } else {
        return methodError(MethodError::kNotImplemented);
    }
    return QVariant();
}

Task<> WendralWindow::tearDownWhenAllowed()
{
    // The result is ignored, for an answer and a timeout lead on alike.
    co_await waitAtMost(closeAllowed_.future(), kCloseFallback);
    // A teardown begun by the "close" call has had no close event to hide the window.
    hide();
    if (!co_await waitAtMost(app_->dispose(), kDisposeLimit))
        debugLog("[shutdown] the services did not close in time");
    // Also reached when disposing timed out, since main ends the event loop on this signal.
    emit finished();
}

}  // namespace vl
