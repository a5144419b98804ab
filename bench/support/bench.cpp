#include "support/bench.h"

#include "vl_async/child_process.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>

#include <cstdio>
#include <limits>

namespace vl::bench {
namespace {

using std::chrono::steady_clock;

QString figure(double value, const QString& unit = {})
{
    return (QString::number(value, 'g', 4) + ' ' + unit).trimmed();
}

QString describe(const Report::Comparison& c)
{
    return QString("%1: %2, %3 %4, ratio %5")
        .arg(c.what, figure(c.ours, c.unit), c.referenceName, figure(c.reference, c.unit),
             figure(c.ours / c.reference));
}

}  // namespace

void Report::ratioAtMost(const Comparison& comparison, double target)
{
    print(describe(comparison) + " (at most " + figure(target) + ')',
          comparison.ours <= target * comparison.reference);
}

void Report::ratioAtLeast(const Comparison& comparison, double target)
{
    print(describe(comparison) + " (at least " + figure(target) + ')',
          comparison.ours >= target * comparison.reference);
}

void Report::atMost(const QString& what, double value, double target, const QString& unit)
{
    print(what + ": " + figure(value, unit) + " (at most " + figure(target) + ')', value <= target);
}

void Report::atLeast(const QString& what, double value, double target, const QString& unit)
{
    print(what + ": " + figure(value, unit) + " (at least " + figure(target) + ')',
          value >= target);
}

void Report::print(const QString& figures, bool met)
{
    missed_ = missed_ || !met;
    std::printf("%s  %s\n", met ? "met   " : "MISSED", qUtf8Printable(figures));
    std::fflush(stdout);
}

double secondsOf(const std::function<void()>& work, int runs)
{
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const auto start = steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(steady_clock::now() - start).count());
    }
    return best;
}

double megabytesOf(const QByteArray& statusField, qint64 processId)
{
    QFile status(QString("/proc/%1/status").arg(processId));
    status.open(QIODevice::ReadOnly);
    const QList<QByteArray> words = status.readAll().simplified().split(' ');
    return words.at(words.indexOf(statusField) + 1).toDouble() / 1024;
}

AddedMemory::AddedMemory() : before_(megabytesOf("VmRSS:"))
{
    QFile resetPeak("/proc/self/clear_refs");
    resetPeak.open(QIODevice::WriteOnly);
    resetPeak.write("5");
}

double AddedMemory::peak() const
{
    return megabytesOf("VmHWM:") - before_;
}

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
    poll.start(10ms);
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString startNginx(Scope& scope, const QTemporaryDir& folder)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const QString address = QString("127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    const QString configuration =
        "daemon off; master_process off; pid pid; events {} http { access_log off; sendfile on; "
        "client_body_temp_path t; proxy_temp_path t; fastcgi_temp_path t; uwsgi_temp_path t; "
        "scgi_temp_path t; server { root .; listen "
        + address + "; } }";
    QFile file(folder.filePath("conf"));
    if (!file.open(QFile::WriteOnly) || file.write(configuration.toUtf8()) < 0 || !file.flush())
        qFatal("cannot configure nginx");
    scope.start(runProcess(
        {.program = "/usr/sbin/nginx", .arguments = {"-p", folder.path(), "-c", "conf"}}));
    runUntil([&] { return QFile::exists(folder.filePath("pid")); });
    return "http://" + address;
}

QByteArray runTool(const QString& program, const QStringList& arguments)
{
    const ProcessResult result = await(runProcess({.program = program, .arguments = arguments}));
    if (!result.succeeded())
        qFatal("%s failed: %s", qUtf8Printable(program), qUtf8Printable(result.errorText));
    return result.output;
}

}  // namespace vl::bench
