#pragma once

#include "vl_async/child_process.h"
#include "vl_async/scope.h"
#include "vl_core/time.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace vl::bench {

// How many times each side of a comparison runs.
inline constexpr int kRuns = 5;

// The figures of several runs, told by their median and their spread; never by the best run.
class Samples {
public:
    Samples() = default;
    Samples(double single) : values_{single} {}  // NOLINT(google-explicit-constructor): one run
    Samples(std::initializer_list<double> values) : values_(values) {}

    void add(double value) { values_.push_back(value); }
    bool empty() const { return values_.empty(); }
    double median() const;
    double lowest() const;
    double highest() const;

    // Each figure times `factor`.
    Samples scaled(double factor) const;

    // `amount` divided by each figure: the rates of so many durations.
    Samples rates(double amount) const;

    // "412 ms (398–431 in 5 runs)".
    QString describe(const QString& unit) const;

private:
    std::vector<double> values_;
};

// Prints figures beside their targets and remembers whether all were met.
class Report {
public:
    struct Comparison {
        QString what;
        QString unit;
        Samples ours;
        QString referenceName;
        Samples reference;
    };

    // The target is on the median of ours ÷ the median of the reference.
    void ratioAtMost(const Comparison& comparison, double target);
    void ratioAtLeast(const Comparison& comparison, double target);

    // The target is on the median.
    void atMost(const QString& what, const Samples& value, double target, const QString& unit);
    void atLeast(const QString& what, const Samples& value, double target, const QString& unit);

    // A figure that has no target of its own but explains the others.
    void note(const QString& what, const Samples& value, const QString& unit);

    int exitCode() const { return missed_ ? 1 : 0; }

private:
    void print(const QString& verdict, const QString& figures);
    void print(const QString& figures, bool met);

    bool missed_ = false;
};

// The wall-clock seconds of each of `runs` runs.
Samples secondsOfRuns(const std::function<void()>& work, int runs = kRuns);

// The median of those.
double secondsOf(const std::function<void()>& work, int runs = 1);

// Runs the two by turns, `runs` times each, the first of each pair alternating so that neither
// always meets a warmer machine, and answers the wall-clock seconds of each side's runs.
std::pair<Samples, Samples> pairedSecondsOf(const std::function<void()>& ours,
                                            const std::function<void()>& theirs, int runs = kRuns);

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

// nginx serving the files of `folder` on loopback. Going, it stops nginx and waits for it, so
// that no server outlives its benchmark.
class Nginx {
public:
    explicit Nginx(const QTemporaryDir& folder);
    ~Nginx();
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    const QString& address() const { return address_; }  // "http://127.0.0.1:<port>"

private:
    QString folder_;
    QString address_;
    Scope scope_;
    std::optional<Future<ProcessResult>> running_;
};

// Runs a program to its end and answers its output; its failure ends the benchmark.
QByteArray runTool(const QString& program, const QStringList& arguments);

// What a whole process cost, measured from outside.
struct ProcessCost {
    double seconds = 0;
    double cpuSeconds = 0;  // with that of the children it waited for
    double peakMegabytes = 0;
    QByteArray output;
};

// Runs a program to its end with no event loop around it; its failure ends the benchmark.
ProcessCost costOf(const QString& program, const QStringList& arguments);

}  // namespace vl::bench
