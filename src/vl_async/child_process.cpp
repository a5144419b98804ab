/*
 * Runs a program as one step of a flow. The signals of QProcess resolve a single promise, which
 * the flow awaits up to a limit before it gathers the result. The deleter of the process kills
 * instead of waiting, so a time-out and a cancelled flow clean up the same way.
 */
#include "vl_async/child_process.h"

#include "vl_async/waiting.h"

#include <QCoreApplication>
#include <QProcess>

#include <sys/prctl.h>

#include <csignal>
#include <memory>

namespace vl {
namespace {

// Destroying a running QProcess waits for it, so a killed one is destroyed once it has gone.
struct KillAndRelease {
    void operator()(QProcess* process) const
    {
        // The slots refer to locals of `runProcess`, which are about to go.
        process->disconnect();
        if (process->state() == QProcess::NotRunning) {
            delete process;
            return;
        }
        // The application now owns it, should the event loop end before the process does.
        process->setParent(QCoreApplication::instance());
        QObject::connect(process, &QProcess::stateChanged, process, [process](auto state) {
            if (state == QProcess::NotRunning)
                process->deleteLater();
        });
        process->kill();
    }
};

}  // namespace

Task<ProcessResult> runProcess(ProcessRequest request)
{
    using End = ProcessResult::End;
    const Promise<End> ended;
    const std::unique_ptr<QProcess, KillAndRelease> process(new QProcess);
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process.get(), &QProcess::finished, [&](int, QProcess::ExitStatus status) {
        ended.resolve(status == QProcess::NormalExit ? End::Exited : End::Crashed);
    });
    // A program that fails to start never emits `finished`; a crash does, and is left to the slot
    // above.
    QObject::connect(process.get(), &QProcess::errorOccurred, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ended.resolve(End::FailedToStart);
    });
    if (request.onOutput) {
        QObject::connect(process.get(), &QProcess::readyReadStandardOutput,
                         [&] { request.onOutput(process->readAllStandardOutput()); });
    }
    process->start(request.program, request.arguments);

    const Duration limit = request.timeout.value_or(Duration::max() / 2);
    // After a time-out the process still runs, and is killed when this frame is destroyed.
    const End end = (co_await waitAtMost(ended.future(), limit)).value_or(End::TimedOut);
    if (end == End::FailedToStart)
        co_return ProcessResult{.end = end, .errorText = process->errorString()};
    co_return ProcessResult{.end = end,
                            .exitCode = end == End::Exited ? process->exitCode() : -1,
                            .output = process->readAllStandardOutput(),
                            .errorText = QString::fromUtf8(process->readAllStandardError())};
}

}  // namespace vl
