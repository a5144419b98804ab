#pragma once

#include "vl_async/scope.h"
#include "vl_core/time.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace vl::bench {

// Prints figures beside their targets and remembers whether all were met.
class Report {
public:
    struct Comparison {
        QString what;
        QString unit;
        double ours;
        QString referenceName;
        double reference;
    };

    // The target is on ours ÷ reference.
    void ratioAtMost(const Comparison& comparison, double target);
    void ratioAtLeast(const Comparison& comparison, double target);

    void atMost(const QString& what, double value, double target, const QString& unit);
    void atLeast(const QString& what, double value, double target, const QString& unit);

    int exitCode() const { return missed_ ? 1 : 0; }

private:
    void print(const QString& figures, bool met);

    bool missed_ = false;
};

// The wall-clock seconds of the fastest of `runs` runs.
double secondsOf(const std::function<void()>& work, int runs = 1);

// A memory figure of a process, such as "VmHWM:" for its peak, in MB.
double megabytesOf(const QByteArray& statusField,
                   qint64 processId = QCoreApplication::applicationPid());

// How far the process's resident memory rose above its level at construction, in MB.
class AddedMemory {
public:
    AddedMemory();
    double peak() const;

private:
    double before_;
};

// The longest time for which the event loop did not turn since construction.
class StallWatch {
public:
    StallWatch();
    double longestMilliseconds() const { return toSeconds(longest_) * 1000; }

private:
    QTimer tick_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    Duration longest_{};
};

// Runs the event loop until `condition` holds.
void runUntil(const std::function<bool()>& condition);

template <class T>
T await(Future<T> future)
{
    runUntil([&] { return future.isDone(); });
    return std::move(future).operator co_await().await_resume();
}

template <class T>
T await(Task<T> task)
{
    Scope scope;
    return await(scope.start(std::move(task)));
}

// Serves the files of `folder` by nginx for as long as `scope` lives, and answers the address.
QString startNginx(Scope& scope, const QTemporaryDir& folder);

// Runs a program to its end and answers its output; its failure ends the benchmark.
QByteArray runTool(const QString& program, const QStringList& arguments);

}  // namespace vl::bench
