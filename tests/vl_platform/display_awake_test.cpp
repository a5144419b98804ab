/*
 * Plays the desktop's screen saver on a private D-Bus daemon and watches whether DisplayAwake
 * holds it off. The daemon's address must be in the environment, and the service registered,
 * before the DisplayAwake is made.
 */
#include "vl_platform/display_awake.h"

#include "support/test.h"
#include "vl_async/child_process.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

namespace vl {
namespace {

using namespace test;

class ScreenSaver : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& call, const QDBusConnection& bus) override
    {
        // Counts up before use, so the first cookie is 1 and 0 can mean that nothing is held.
        if (call.member() == "Inhibit" && call.signature() == "ss")
            return bus.send(call.createReply(held = ++cookies_));
        // Only the cookie now held releases the screen saver; any other still gets a reply but
        // changes nothing.
        if (call.member() == "UnInhibit" && call.arguments() == QVariantList{held})
            held = 0;
        return bus.send(call.createReply());
    }

    uint held = 0;

private:
    uint cookies_ = 0;
};

TEST(DisplayAwake, HoldsTheScreenSaverOffWhileActiveAndAlive)
{
    QByteArray address;
    Scope daemon;
    daemon.start(runProcess({.program = "dbus-daemon",
                             .arguments = {"--session", "--print-address"},
                             .onOutput = [&](const QByteArray& text) { address += text; }}));
    // Output may come in pieces; the newline tells that the address is whole.
    ASSERT_TRUE(eventually([&] { return address.endsWith('\n'); }));
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
    ScreenSaver saver;
    QDBusConnection bus = QDBusConnection::connectToBus(address.trimmed(), "desktop");
    ASSERT_TRUE(bus.registerVirtualObject("/org/freedesktop/ScreenSaver", &saver));
    ASSERT_TRUE(bus.registerService("org.freedesktop.ScreenSaver"));

    std::optional<DisplayAwake> awake(std::in_place);
    // Ends on true, so that the destructor below has a hold to release.
    for (const bool active : {true, false, true}) {
        awake->setActive(active);
        ASSERT_TRUE(eventually([&] { return (saver.held != 0) == active; }));
    }
    awake.reset();
    EXPECT_TRUE(eventually([&] { return saver.held == 0; }));
    QDBusConnection::disconnectFromBus("desktop");
}

}  // namespace
}  // namespace vl
