/*
 * Starts Xvfb, points DISPLAY at the number it reports, then starts a window manager there. Each
 * start blocks until the program prints a line, so the constructor returns once both have
 * answered. The destructor takes them down in reverse order and sends Qt programs started later
 * off screen.
 */
#include "support/desktop.h"

#include "support/waiting.h"

#include <sys/prctl.h>

#include <csignal>

namespace vl::test {
namespace {

bool wholeProgram = false;

// Starts a program that prints a line once it is ready, and answers that line.
QByteArray startAndAwaitLine(QProcess& process, const QString& program,
                             const QStringList& arguments)
{
    // This runs in the child: if the test dies without reaching the destructor, the kernel still
    // sends the program SIGTERM.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(int(wholeMilliseconds(kPatience))))
            throw std::runtime_error("cannot start " + program.toStdString());
    }
    return process.readLine().trimmed();
}

}  // namespace

Desktop::Desktop()
{
    // With -displayfd 1 the server picks a free display and prints its number: 99 gives
    // DISPLAY=:99.
    const QByteArray number = startAndAwaitLine(server_, "Xvfb",
                                                {"-displayfd", "1", "-screen", "0", "1920x1200x24",
                                                 "-dpi", "96", "-nolisten", "tcp", "-noreset"});
    qputenv("DISPLAY", ':' + number);
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The window manager inherits DISPLAY, so it must start after the variable is set.
    startAndAwaitLine(windowManager_, "openbox", {"--sm-disable", "--startup", "echo ready"});
}

Desktop::~Desktop()
{
    qunsetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    windowManager_.kill();
    windowManager_.waitForFinished();
    server_.terminate();  // so that it removes its socket
    server_.waitForFinished();
}

bool Desktop::useForWholeProgram()
{
    return wholeProgram = true;
}

bool Desktop::isUsedForWholeProgram()
{
    return wholeProgram;
}

}  // namespace vl::test
