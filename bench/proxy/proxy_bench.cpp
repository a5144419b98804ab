// Reads 1 GB through the proxy, against curl straight from nginx.

#include "support/bench.h"
#include "vl_async/child_process.h"
#include "vl_netsource/stream_proxy.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace vl;

namespace {

constexpr std::int64_t kMegabytes = 1024;

double speedOf(const QString& url)
{
    return kMegabytes
           / bench::secondsOf([&] { bench::runTool("curl", {"-sf", "-o", "/dev/null", url}); }, 2);
}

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
    const QTemporaryDir folder;
    bench::runTool("truncate", {"-s", QString("%1M").arg(kMegabytes), folder.filePath("film.mp4")});
    Scope nginx;
    const QString direct = bench::startNginx(nginx, folder) + "/film.mp4";
    StreamProxy proxy(folder.filePath("cache"));
    const QString relayed = proxy.serveWithHeaders(direct, {}).value();
    const QString cached = proxy.serveCached(direct, "film").value();

    bench::Report report;
    const bench::AddedMemory memory;
    const double reference = speedOf(direct);
    report.ratioAtLeast({"pass-through", "MB/s", speedOf(relayed), "curl", reference}, 0.6);
    readSlowly(relayed);
    readSlowly(cached);
    bench::runTool("curl", {"-sf", "-o", "/dev/null", cached});
    bench::runUntil([&] { return proxy.assembledPath("film").has_value(); });
    report.ratioAtLeast({"cached read", "MB/s", speedOf(cached), "curl", reference}, 0.6);
    report.atMost("added memory", memory.peak(), 50, "MB");
    return report.exitCode();
}
