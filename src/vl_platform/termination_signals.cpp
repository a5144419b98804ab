#include "vl_platform/termination_signals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

namespace vl {
namespace {

constexpr std::array kStopSignals{SIGTERM, SIGHUP, SIGINT};

// A handler may do little more than write: it wakes the event loop through a pair of sockets, of
// which it writes to the first and the loop reads the second.
int sockets[2] = {-1, -1};

extern "C" void wakeOnStop(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(sockets[0], &byte, 1);
    errno = saved;
}

void handleStopSignals(void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals()
{
    // Without the sockets the signals keep their default, and end the program at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(sockets[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(sockets[1], bytes, sizeof bytes) > 0) {
        }
        emit received();
    });
    handleStopSignals(wakeOnStop, SA_RESTART | SA_RESETHAND);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    handleStopSignals(SIG_DFL, 0);
    notifier_.reset();
    for (int& socket : sockets)
        ::close(std::exchange(socket, -1));
}

}  // namespace vl
