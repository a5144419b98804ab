// Reads 1 GB through the proxy, against curl straight from nginx: both sides are curl processes,
// run by turns.

#include "support/bench.h"
#include "vl_async/child_process.h"
#include "vl_async/worker.h"
#include "vl_netsource/stream_proxy.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace vl;

namespace {

// The size of the film, and the amount that turns seconds into MB/s.
constexpr std::int64_t kMegabytes = 1024;

void fetch(const QString& url)
{
    bench::runTool("curl", {"-sf", "-o", "/dev/null", url});
}

// What the process has had written to storage, in MB.
double megabytesWritten()
{
    // Only this process is counted, which holds the proxy; nginx and curl are processes of their
    // own. simplified() turns line ends into spaces, so each label is directly followed by its
    // number.
    QFile io("/proc/self/io");
    io.open(QIODevice::ReadOnly);
    const QList<QByteArray> words = io.readAll().simplified().split(' ');
    return words.at(words.indexOf("write_bytes:") + 1).toDouble() / (1024 * 1024);
}

// Reads about 4 MB, 2 seconds at 2 MB/s, and breaks off. The result is ignored because being cut
// short is the expected end, whereas fetch() aborts the benchmark on any failure.
void readSlowly(const QString& url)
{
    bench::await(runProcess({.program = "curl",
                             .arguments = {"-s", "-o", "/dev/null", "--limit-rate", "2M", url},
                             .timeout = 2s}));
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    const QTemporaryDir folder;
    // truncate makes a sparse file: it reads as zeros and takes up next to no storage.
    bench::runTool("truncate", {"-s", QString("%1M").arg(kMegabytes), folder.filePath("film.mp4")});
    const bench::Nginx nginx(folder);
    const QString direct = nginx.address() + "/film.mp4";
    StreamProxy proxy(folder.filePath("cache"));
    const QString relayed = proxy.serveWithHeaders(direct, {}).value();
    const QString cached = proxy.serveCached(direct, "film").value();

    bench::Report report;
    // Started after nginx and the proxy are set up, so that their setup is not counted as added.
    const bench::AddedMemory memory;
    const auto compare = [&](const QString& what, const std::function<void()>& ours) {
        const auto [seconds, reference] = bench::pairedSecondsOf(ours, [&] { fetch(direct); });
        // If curl alone takes 2 seconds, that is 512 MB/s, and ours must reach 307.2.
        report.ratioAtLeast(
            {what, "MB/s", seconds.rates(kMegabytes), "curl", reference.rates(kMegabytes)}, 0.6);
    };
    compare("pass-through", [&] { fetch(relayed); });

    // A title met for the first time: fetched through the cache, which keeps a copy on the way.
    bench::Samples written;
    int titles = 0;
    compare("first fetch of a title through the cache", [&] {
        // A new key for each run, or a later run could find the copy of an earlier one.
        const QString key = QString("title-%1").arg(++titles);
        const double before = megabytesWritten();
        fetch(proxy.serveCached(direct, key).value());
        // The copy may be finished after curl is, so this wait and the removal below are part of
        // the time measured.
        bench::runUntil([&] { return proxy.assembledPath(key).has_value(); });
        written.add((megabytesWritten() - before) / kMegabytes);
        bench::await(proxy.removeCached(key));
    });
    report.note("written to storage for each byte of a title fetched first", written, "");

    // Two readers that leave early come first; the full fetch then completes the copy, and only
    // after that is reading it timed. Data piled up for the slow readers would show in the peak
    // below.
    readSlowly(relayed);
    readSlowly(cached);
    fetch(cached);
    bench::runUntil([&] { return proxy.assembledPath("film").has_value(); });
    compare("read of a finished copy", [&] { fetch(cached); });
    report.atMost("added memory", {memory.peak()}, 50, "MB");
    return report.exitCode();
}
