#pragma once

#include "vl_async/task.h"
#include "vl_core/time.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>

namespace vl {

// A program to run, without a shell and with nothing on its standard input.
struct ProcessRequest {
    QString program;
    QStringList arguments;
    std::optional<Duration> timeout;

    // When set, gets the standard output as it comes, in place of ProcessResult::output. It must
    // not cancel the flow that runs the process.
    std::function<void(const QByteArray&)> onOutput;
};

struct ProcessResult {
    enum class End { Exited, FailedToStart, Crashed, TimedOut };

    End end = End::Exited;
    int exitCode = -1;  // meaningful after Exited
    QByteArray output;
    QString errorText;  // the standard error, or why the program did not start

    bool succeeded() const { return end == End::Exited && exitCode == 0; }
};

// Runs a child process to its end. It is killed at the time-out, when the flow is cancelled, and
// when this process dies.
Task<ProcessResult> runProcess(ProcessRequest request);

}  // namespace vl
