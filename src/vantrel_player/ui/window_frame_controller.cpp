/*
 * Exchanges window commands and state with the runner over a method channel. Incoming calls update
 * the maximized state or begin closing; outgoing ones pass through invoke(), which turns a failed
 * answer into an empty QVariant.
 */
#include "vantrel_player/ui/window_frame_controller.h"

#include "vl_core/log.h"

namespace vl {
namespace {

// Handed to the callback as its limit; the close sequence itself awaits the callback to its end.
constexpr Duration kShutdownLimit = 3s;

}  // namespace

WindowFrameController::WindowFrameController(Messenger& messenger, ShutdownCallback onShutdown)
    : channel_(messenger, channels::kWindowControls, Messenger::Side::Application),
      onShutdown_(std::move(onShutdown))
{
    channel_.serve([this](const MethodCall& call) -> MethodResult {
        if (call.method == "maximizedChanged")
            change(maximized_, call.argument.toBool());
        else if (call.method == "closeRequested")
            close();
        return QVariant();
    });
    // Asks for the initial state, since the runner's call tells only of changes. A failed answer
    // reads as false.
    scope_.spawn(
        [this]() -> Task<> { change(maximized_, (co_await invoke("isMaximized")).toBool()); });
}

void WindowFrameController::close()
{
    // A second sequence would find the hooks taken, and close the window under the first.
    if (!std::exchange(closing_, true))
        scope_.spawn(runCloseSequence());
}

Task<QVariant> WindowFrameController::invoke(QString method)
{
    const MethodResult answer = co_await channel_.invoke(method);
    if (!answer && answer.error().code == MethodError::kMissingPlugin)
        change(available_, false);
    co_return answer.value_or(QVariant());
}

Task<> WindowFrameController::runCloseSequence()
{
    co_await invoke("hide");
    // An exception must not skip the final "close", or the window would stay hidden but open.
    try {
        if (onShutdown_)
            co_await onShutdown_(kShutdownLimit);
    } catch (const std::exception& error) {
        debugLog(QString("[shutdown] ") + error.what());
    }
    co_await invoke("close");
}

}  // namespace vl
