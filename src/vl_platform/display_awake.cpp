/*
 * Keeps the screen saver off through the session bus. A change of the wish is stored in an atomic
 * flag and a worker makes the blocking call, so the caller does not wait for the bus. Jobs share
 * the state by pointer, so one that is still queued when its owner is destroyed can finish.
 */
#include "vl_platform/display_awake.h"

#include "vl_async/worker.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

#include <atomic>
#include <mutex>

namespace vl {
namespace {

QDBusMessage callScreenSaver(const QString& method, const QVariantList& arguments)
{
    constexpr int kTimeoutMs = 2000;
    QDBusMessage message = QDBusMessage::createMethodCall("org.freedesktop.ScreenSaver",
                                                          "/org/freedesktop/ScreenSaver",
                                                          "org.freedesktop.ScreenSaver", method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, kTimeoutMs);
}

}  // namespace

struct DisplayAwake::Inhibition {
    std::atomic<bool> wanted = false;
    std::mutex mutex;
    std::optional<uint> cookie;

    // Brings the desktop in line with the latest wish, in whatever order the workers get here.
    void apply()
    {
        const std::scoped_lock lock(mutex);
        // If the wish goes on and off before a worker runs, both jobs find no cookie and no wish,
        // and nothing is sent.
        if (wanted == cookie.has_value())
            return;
        if (cookie) {
            callScreenSaver("UnInhibit", {*std::exchange(cookie, {})});
            return;
        }
        const QDBusReply<uint> reply = callScreenSaver("Inhibit", {"Vantrel Player", "正在播放"});
        // After an error reply the cookie stays empty, so there is nothing to undo later.
        if (reply.isValid())
            cookie = reply.value();
    }
};

DisplayAwake::DisplayAwake() : inhibition_(std::make_shared<Inhibition>()) {}

DisplayAwake::~DisplayAwake()
{
    setActive(false);
}

void DisplayAwake::setActive(bool active)
{
    if (inhibition_->wanted.exchange(active) != active)
        runOnWorker([inhibition = inhibition_] { inhibition->apply(); });
}

}  // namespace vl
