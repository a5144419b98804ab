/*
 * Times work, measures memory and event loop stalls, runs helper processes and prints verdicts for
 * the benchmarks. Measurements are gathered in Samples, and Report compares their medians with a
 * target, remembering whether one was missed. Waiting for a condition goes through runUntil(),
 * which keeps Qt's events flowing meanwhile. costOf() instead blocks the calling thread until its
 * child has ended.
 */
#include "support/bench.h"

#include "vl_async/child_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace vl::bench {
namespace {

using std::chrono::steady_clock;

// Four significant digits: 0.123456 becomes 0.1235, and 12345.6 becomes 1.235e+04. Trimming drops
// the space left by an empty unit.
QString figure(double value, const QString& unit = {})
{
    return (QString::number(value, 'g', 4) + ' ' + unit).trimmed();
}

QString describe(const Report::Comparison& c)
{
    return QString("%1: %2, %3 %4, ratio %5")
        .arg(c.what, c.ours.describe(c.unit), c.referenceName, c.reference.describe(c.unit),
             figure(c.ours.median() / c.reference.median()));
}

double secondsSince(steady_clock::time_point start)
{
    return std::chrono::duration<double>(steady_clock::now() - start).count();
}

}  // namespace

// Needs at least one sample, as do lowest() and highest(). Sorts a copy, so the samples stay in
// the order of the runs; 4, 1, 3, 2 gives 2.5.
double Samples::median() const
{
    std::vector<double> sorted = values_;
    std::ranges::sort(sorted);
    const std::size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Samples::lowest() const
{
    return std::ranges::min(values_);
}

double Samples::highest() const
{
    return std::ranges::max(values_);
}

Samples Samples::scaled(double factor) const
{
    Samples scaled;
    for (const double value : values_)
        scaled.add(factor * value);
    return scaled;
}

// Each run is converted by itself, so the median can differ from the rate of the median time: 1024
// MB in 2 and 4 seconds gives 512 and 256, median 384, not 1024 / 3.
Samples Samples::rates(double amount) const
{
    Samples rates;
    for (const double value : values_)
        rates.add(amount / value);
    return rates;
}

QString Samples::describe(const QString& unit) const
{
    if (values_.size() == 1)
        return figure(median(), unit) + " (1 run)";
    return QString("%1 (%2–%3 in %4 runs)")
        .arg(figure(median(), unit), figure(lowest()), figure(highest()))
        .arg(values_.size());
}

// For figures where less is better: with a target of 0.5 and a reference median of 2 s, ours may
// take 1 s.
void Report::ratioAtMost(const Comparison& comparison, double target)
{
    print(describe(comparison) + " (at most " + figure(target) + ')',
          comparison.ours.median() <= target * comparison.reference.median());
}

void Report::ratioAtLeast(const Comparison& comparison, double target)
{
    print(describe(comparison) + " (at least " + figure(target) + ')',
          comparison.ours.median() >= target * comparison.reference.median());
}

void Report::atMost(const QString& what, const Samples& value, double target, const QString& unit)
{
    print(what + ": " + value.describe(unit) + " (at most " + figure(target, unit) + ')',
          value.median() <= target);
}

void Report::atLeast(const QString& what, const Samples& value, double target, const QString& unit)
{
    print(what + ": " + value.describe(unit) + " (at least " + figure(target, unit) + ')',
          value.median() >= target);
}

// The six spaces are as wide as the verdicts, which keeps the columns aligned. No target is
// involved, so missed_ stays as it is.
void Report::note(const QString& what, const Samples& value, const QString& unit)
{
    print("      ", what + ": " + value.describe(unit));
}

void Report::print(const QString& figures, bool met)
{
    // Once set, this stays set, whatever later figures say.
    missed_ = missed_ || !met;
    print(met ? "met   " : "MISSED", figures);
}

void Report::print(const QString& verdict, const QString& figures)
{
    std::printf("%s  %s\n", qUtf8Printable(verdict), qUtf8Printable(figures));
    std::fflush(stdout);
}

Samples secondsOfRuns(const std::function<void()>& work, int runs)
{
    Samples seconds;
    for (int run = 0; run < runs; ++run) {
        const auto start = steady_clock::now();
        work();
        seconds.add(secondsSince(start));
    }
    return seconds;
}

double secondsOf(const std::function<void()>& work, int runs)
{
    return secondsOfRuns(work, runs).median();
}

// The side that goes first changes with each run: ours, theirs, then theirs, ours. Drift in the
// machine's speed, and whatever the first leaves behind for the second, thus fall on both.
std::pair<Samples, Samples> pairedSecondsOf(const std::function<void()>& ours,
                                            const std::function<void()>& theirs, int runs)
{
    std::pair<Samples, Samples> seconds;
    for (int run = 0; run < runs; ++run) {
        if (run % 2) {
            seconds.second.add(secondsOf(theirs));
            seconds.first.add(secondsOf(ours));
        } else {
            seconds.first.add(secondsOf(ours));
            seconds.second.add(secondsOf(theirs));
        }
    }
    return seconds;
}

// The kernel gives these fields in kB. If the field is absent, as when the process has ended,
// indexOf() gives -1, the first word is read instead, and the result is 0.
double megabytesOf(const QByteArray& statusField, qint64 processId)
{
    QFile status(QString("/proc/%1/status").arg(processId));
    status.open(QIODevice::ReadOnly);
    const QList<QByteArray> words = status.readAll().simplified().split(' ');
    return words.at(words.indexOf(statusField) + 1).toDouble() / 1024;
}

AddedMemory::AddedMemory() : before_(megabytesOf("VmRSS:"))
{
    // Writing 5 here sets the kernel's peak, VmHWM, back to the present resident size. Otherwise
    // peak() would report a higher peak from before this object. The write is flushed when the
    // file closes at the end of the constructor.
    QFile resetPeak("/proc/self/clear_refs");
    resetPeak.open(QIODevice::WriteOnly);
    resetPeak.write("5");
}

double AddedMemory::peak() const
{
    return megabytesOf("VmHWM:") - before_;
}

// A blocked loop delays the tick, so the longest gap between two ticks is the longest stall; even
// an idle loop shows about 2 ms. A stall is recorded only by the tick that follows it, so the loop
// must run again before the figure is read. The callback holds this object's address.
StallWatch::StallWatch()
{
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.callOnTimeout([this] {
        const auto now = steady_clock::now();
        longest_ = std::max(longest_, std::chrono::duration_cast<Duration>(now - last_));
        last_ = now;
    });
    tick_.start(2ms);
}

void runUntil(const std::function<bool()>& condition)
{
    QTimer poll;
    // Wakes the wait below at least every 10 ms, so that a condition which no event announces is
    // still checked.
    poll.start(10ms);
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Objects given to deleteLater() are not reliably deleted by processEvents() outside a
        // running event loop, so their deletion is sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

Nginx::Nginx(const QTemporaryDir& folder) : folder_(folder.path())
{
    QTcpServer probe;
    // Without a port given, the system picks a free one. It is released again before nginx has to
    // bind it.
    probe.listen(QHostAddress::LocalHost);
    const QString address = QString("127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    // Relative paths resolve against the folder passed with -p, which is also the one served. With
    // no daemon and no master process, the process started here is the server itself.
    const QString configuration =
        "daemon off; master_process off; pid pid; events {} http { access_log off; sendfile on; "
        "client_body_temp_path t; proxy_temp_path t; fastcgi_temp_path t; uwsgi_temp_path t; "
        "scgi_temp_path t; server { root .; listen "
        + address + "; } }";
    QFile file(folder.filePath("conf"));
    // The file is still open when nginx reads it, hence the explicit flush.
    if (!file.open(QFile::WriteOnly) || file.write(configuration.toUtf8()) < 0 || !file.flush())
        qFatal("cannot configure nginx");
    running_ = scope_.start(
        runProcess({.program = "/usr/sbin/nginx", .arguments = {"-p", folder_, "-c", "conf"}}));
    // The pid file appears once nginx has its listening socket; an early exit, as on a refused
    // configuration, ends the wait too.
    runUntil([&] { return QFile::exists(folder.filePath("pid")) || running_->isDone(); });
    if (running_->isDone())
        qFatal("nginx did not start");
    address_ = "http://" + address;
}

// A quick shutdown: nginx closes its connections and removes its pid file.
Nginx::~Nginx()
{
    QFile pidFile(QDir(folder_).filePath("pid"));
    const pid_t pid = pidFile.open(QFile::ReadOnly) ? pidFile.readAll().trimmed().toInt() : 0;
    // kill() with 0 would signal this whole process group, so a missing or unreadable pid file
    // must not get that far.
    if (pid > 0 && ::kill(pid, SIGTERM) == 0)
        runUntil([&] { return running_->isDone(); });
}

QByteArray runTool(const QString& program, const QStringList& arguments)
{
    const ProcessResult result = await(runProcess({.program = program, .arguments = arguments}));
    if (!result.succeeded())
        qFatal("%s failed: %s", qUtf8Printable(program), qUtf8Printable(result.errorText));
    return result.output;
}

// Forks by hand because wait4() gives the CPU time and peak memory of just this child, including
// descendants it has waited for. The time is wall time from before the fork until the child is
// reaped.
ProcessCost costOf(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toUtf8());
    // These pointers lead into the words, so the words must not change from here on. All is built
    // before the fork, leaving the child little to do but call exec.
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipe[2];
    if (::pipe(pipe) != 0)
        qFatal("cannot make a pipe");
    const auto start = steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe[1], STDOUT_FILENO);
        close(pipe[0]);
        close(pipe[1]);
        execvp(argv[0], argv.data());
        // Reached only if exec fails. _exit() leaves the stdio buffers copied from the parent
        // unflushed, which exit() would print a second time.
        _exit(127);
    }
    // While the parent holds a write end open, the read below never sees the end of the output.
    close(pipe[1]);
    ProcessCost cost;
    char buffer[4096];
    // Output is drained before waiting, as a child that has filled the pipe would block and never
    // end.
    for (ssize_t count; (count = read(pipe[0], buffer, sizeof buffer)) > 0;)
        cost.output.append(buffer, count);
    close(pipe[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    cost.seconds = secondsSince(start);
    const auto seconds = [](timeval time) { return double(time.tv_sec) + time.tv_usec / 1e6; };
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    // Linux gives ru_maxrss in kB.
    cost.peakMegabytes = double(usage.ru_maxrss) / 1024;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        qFatal("%s failed", qUtf8Printable(program));
    return cost;
}

}  // namespace vl::bench
